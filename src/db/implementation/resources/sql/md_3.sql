-- Provider parameters get their flags.
alter table providerparams add column flags integer;;
update boxinfo set metadata_version = 3;;
