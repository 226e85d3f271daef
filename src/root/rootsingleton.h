#pragma once

// Keeps one process-wide pointer to the first object of a type that registers itself:
// the type's constructor calls registerInstance(this). The pointer is never cleared.
// Read from the GUI thread only.
template <typename T>
class RootSingleton
{
public:
    virtual ~RootSingleton() = default;

    static T* instance() { return s_instance; }

protected:
    static void registerInstance(T* object)
    {
        if (!s_instance)
            s_instance = object;
    }

private:
    static inline T* s_instance = nullptr;
};
