// Header-only C++ helpers for programs that use the engine's C interface.
#pragma once

#include <cstddef>
#include <iterator>
#include <string>
#include <utility>

#include "zelapi.h"

namespace zel {

// Owns one engine text (released with ZelAPI_POST_Free).
class ZelText {
public:
    ZelText() = default;
    explicit ZelText(char* p) : p_(p) {}
    ZelText(const ZelText&) = delete;
    ZelText& operator=(const ZelText&) = delete;
    ZelText(ZelText&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
    ZelText& operator=(ZelText&& o) noexcept {
        if (this != &o) { reset(); p_ = std::exchange(o.p_, nullptr); }
        return *this;
    }
    ~ZelText() { reset(); }

    void reset(char* p = nullptr) {
        if (p_ != p) { void* old = p_; ZelAPI_POST_Free(&old); }
        p_ = p;
    }
    char* release() { return std::exchange(p_, nullptr); }
    char* get() const { return p_; }
    const char* c_str() const { return p_ ? p_ : ""; }
    std::string str() const { return p_ ? std::string(p_) : std::string(); }
    explicit operator bool() const { return p_ != nullptr; }

private:
    char* p_ = nullptr;
};

// Range over a list linked through `next`, started from its head.
template <class T>
class ListView {
public:
    class iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = T;
        using difference_type = std::ptrdiff_t;
        using pointer = T*;
        using reference = T&;
        iterator() = default;
        explicit iterator(T* p) : p_(p) {}
        T& operator*() const { return *p_; }
        T* operator->() const { return p_; }
        iterator& operator++() { p_ = p_->next; return *this; }
        iterator operator++(int) { iterator t = *this; p_ = p_->next; return t; }
        bool operator==(const iterator& o) const { return p_ == o.p_; }
        bool operator!=(const iterator& o) const { return p_ != o.p_; }
    private:
        T* p_ = nullptr;
    };
    explicit ListView(T* first) : first_(first) {}
    iterator begin() const { return iterator(first_); }
    iterator end() const { return iterator(); }
    bool empty() const { return first_ == nullptr; }

private:
    T* first_;
};

// Walks back through `prev` to the head of a doubly linked list.
template <class T>
T* ListHead(T* any) {
    if (!any) return nullptr;
    while (any->prev) any = any->prev;
    return any;
}

// Walker over an engine text list from any of its nodes.
class ZelList {
public:
    explicit ZelList(ZelStrNode* any) : head_(ListHead(any)) {}
    ListView<ZelStrNode> nodes() const { return ListView<ZelStrNode>(head_); }
    ZelStrNode* head() const { return head_; }
    int count() const {
        int n = 0;
        for (ZelStrNode* p = head_; p; p = p->next) ++n;
        return n;
    }

private:
    ZelStrNode* head_;
};

// Turns engine messages off for a scope and restores the previous setting.
class SkipErrorGuard {
public:
    explicit SkipErrorGuard(GlVar ctx) : ctx_(ctx) {
        if (ctx_ && ctx_->settings) {
            old_ = ctx_->settings->skipError;
            ZelAPI_POST_SetSkipError(ctx_, 1);
        }
    }
    SkipErrorGuard(const SkipErrorGuard&) = delete;
    SkipErrorGuard& operator=(const SkipErrorGuard&) = delete;
    ~SkipErrorGuard() {
        if (ctx_ && ctx_->settings) ZelAPI_POST_SetSkipError(ctx_, old_);
    }

private:
    GlVar ctx_;
    int old_ = 0;
};

// Brackets a scope with ZelAPI_POST_SetSysVar / ZelAPI_POST_FreeSysVar.
class SysVarGuard {
public:
    explicit SysVarGuard(GlVar ctx) : ctx_(ctx) { ZelAPI_POST_SetSysVar(ctx_); }
    SysVarGuard(const SysVarGuard&) = delete;
    SysVarGuard& operator=(const SysVarGuard&) = delete;
    ~SysVarGuard() { ZelAPI_POST_FreeSysVar(ctx_); }

private:
    GlVar ctx_;
};

}  // namespace zel
