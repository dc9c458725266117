// An owning pointer whose copies copy the object: members held through it make the holder's
// compiler-generated copy a deep copy.
#pragma once

#include <memory>

template <typename T> class ClonePtr {
public:
    ClonePtr() = default;
    explicit ClonePtr(T* p) : m_p(p) {}
    ClonePtr(const ClonePtr& o) : m_p(o.m_p ? new T(*o.m_p) : nullptr) {}
    ClonePtr& operator=(const ClonePtr& o) {
        if (this != &o)
            m_p.reset(o.m_p ? new T(*o.m_p) : nullptr);
        return *this;
    }
    ClonePtr(ClonePtr&&) noexcept = default;
    ClonePtr& operator=(ClonePtr&&) noexcept = default;

    T* get() const { return m_p.get(); }
    T* operator->() const { return m_p.get(); }
    T& operator*() const { return *m_p; }
    explicit operator bool() const { return m_p != nullptr; }
    void reset(T* p = nullptr) { m_p.reset(p); }

private:
    std::unique_ptr<T> m_p;
};
