// Statement records (ZelStatement) for the statement lists of macro calls.
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "base/heap.h"
#include "base/lists.h"
#include "lang/interp.h"

namespace zel::lang {

namespace {

std::string Trim(const std::string& s) {
    size_t b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return {};
    size_t e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

std::string Upper(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return s;
}

struct Item {
    int kind;
    double d;
    std::string text;
    std::string canonical;
};

ZelStatement* Make(const std::string& major, const std::vector<Item>& items, bool slash) {
    ZelStatement* s = NewRecord<ZelStatement>();
    try {
        std::string text = major;
        if (slash || !items.empty()) text += '/';
        for (size_t k = 0; k < items.size(); ++k) text += (k ? "," : "") + items[k].canonical;
        s->text = TextDup(text);
        s->major = TextDup(major);
        if (!items.empty()) {
            s->params = static_cast<ZelParam*>(std::calloc(items.size(), sizeof(ZelParam)));
            if (!s->params) throw std::bad_alloc();
            s->nparams = static_cast<int>(items.size());
            for (size_t k = 0; k < items.size(); ++k) {
                s->params[k].kind = items[k].kind;
                s->params[k].d = items[k].d;
                s->params[k].text = TextDup(items[k].text);
            }
        }
    } catch (...) {
        FreeStatement(s);
        throw;
    }
    return s;
}

// As "%.15g" gives it; finite values without the printf machinery.
std::string NumberText(double d) {
    char buf[64];
    if (std::isfinite(d)) {
        auto r = std::to_chars(buf, buf + sizeof buf, d, std::chars_format::general, 15);
        return std::string(buf, r.ptr);
    }
    std::snprintf(buf, sizeof buf, "%.15g", d);
    return buf;
}

} // namespace

ZelStatement* ParseStatement(const char* text) {
    std::string t = text ? text : "";
    size_t slash = t.find('/');
    std::string major = Upper(Trim(t.substr(0, slash)));
    std::vector<Item> items;
    if (slash != std::string::npos) {
        std::string rest = t.substr(slash + 1), cur;
        std::vector<std::string> pieces;
        char q = 0;
        for (char c : rest) {
            if (q) {
                if (c == q) q = 0;
            } else if (c == '\'' || c == '"') {
                q = c;
            } else if (c == ',') {
                pieces.push_back(cur);
                cur.clear();
                continue;
            }
            cur += c;
        }
        pieces.push_back(cur);
        for (const std::string& p0 : pieces) {
            std::string p = Trim(p0);
            if (p.empty()) continue; // ",," drops the empty parameter
            Item it{};
            double d = 0;
            if ((p[0] == '\'' || p[0] == '"') && p.size() >= 2 && p.back() == p[0]) {
                it.kind = 3;
                it.text = p.substr(1, p.size() - 2);
                it.canonical = p;
            } else if (readNumber(p, d)) {
                it.kind = 1;
                it.d = d;
                it.text = p;
                it.canonical = p;
            } else {
                it.kind = 4;
                it.text = Upper(p);
                it.canonical = it.text;
            }
            items.push_back(std::move(it));
        }
    }
    return Make(major, items, slash != std::string::npos);
}

ZelStatement* BuildStatement(const std::string& major, const std::vector<Value>& args, const std::vector<bool>& words) {
    std::vector<Item> items;
    for (size_t k = 0; k < args.size(); ++k) {
        const Value& v = args[k];
        Item it{};
        if (v.isNumber()) {
            it.kind = 1;
            it.d = v.number();
            it.text = v.kind == ZV_INT ? std::to_string(v.i) : NumberText(v.d);
            it.canonical = it.text;
        } else if (k < words.size() && words[k]) {
            it.kind = 4;
            it.text = Upper(textForm(v));
            it.canonical = it.text;
        } else {
            it.kind = 3;
            it.text = textForm(v);
            it.canonical = "'" + it.text + "'";
        }
        items.push_back(std::move(it));
    }
    return Make(major, items, true);
}

void FreeStatement(ZelStatement* s) {
    if (!s) return;
    for (int k = 0; s->params && k < s->nparams; ++k) {
        std::free(s->params[k].text);
        std::free(s->params[k].key);
    }
    std::free(s->params);
    std::free(s->text);
    std::free(s->major);
    StrListFree(s->lines);
    std::free(s);
}

} // namespace zel::lang
