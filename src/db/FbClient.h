#pragma once
// The Firebird client as the data layer uses it: the master interface, a
// status that throws, a reference holder, and FbException turned into
// DbError. Inside the data layer only.
#include "db/DbError.h"

#include <firebird/Interface.h>
#include <ibase.h>

#include <QString>

namespace tavrin::db::fb {

inline Firebird::IMaster* master()
{
    static Firebird::IMaster* m = Firebird::fb_get_master_interface();
    return m;
}
inline Firebird::IUtil* util()
{
    return master()->getUtilInterface();
}

// A status wrapper that throws FbException and gives its status back.
struct Status {
    Firebird::ThrowStatusWrapper w{master()->getStatus()};
    ~Status() { w.dispose(); }
    Firebird::ThrowStatusWrapper* operator&() { return &w; }
};

// Releases a reference-counted Firebird object on scope exit.
template <class T>
struct Ref {
    T* p = nullptr;
    Ref() = default;
    explicit Ref(T* x) : p(x) {}
    ~Ref()
    {
        if (p)
            p->release();
    }
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    T* operator->() const { return p; }
    T* get() const { return p; }
    T* take()
    {
        T* x = p;
        p = nullptr;
        return x;
    }
    void reset(T* x)
    {
        if (p)
            p->release();
        p = x;
    }
};

// Throws the DbError for a client failure of the database `banco` (its
// connection text, named when its file is found damaged). `limitedWait`:
// the transaction waits a limited time (or not at all) for locked rows, so
// a conflict with an active writer means the wait ran out.
[[noreturn]] void raise(const Firebird::FbException& e, const QString& banco, const QString& statement = {},
                        bool limitedWait = false);

} // namespace tavrin::db::fb
