#pragma once

// The icons of the providers and form profile views (blank file, group, default
// provider, the list dialog's actions), compiled into the models library.

// Registers the resources once; a static library's resources are only there after this
// call. The models and views call it on construction.
void initProfileViewsResources();
