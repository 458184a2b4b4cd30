/*
 * Parses XML files into named documents and walks them through handles that each document creates
 * and owns. load and create put a document under its name, document gives a handle to start from,
 * and the walking functions lead from one handle to the next by way of Doc::handle, which keeps
 * one handle per XML object. Steps between elements pass over text and other non-element nodes,
 * and a step that leads nowhere gives null, so calls can be chained. Replacing a document destroys
 * its handles, a change callers can notice through generation_.
 */
#include "xml/xmlreader.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "base/paths.h"

namespace zel::xml {

namespace {

pugi::xml_node firstElement(pugi::xml_node n) {
    for (pugi::xml_node c = n.first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_element) return c;
    return {};
}

pugi::xml_node nextElement(pugi::xml_node n) {
    for (pugi::xml_node c = n.next_sibling(); c; c = c.next_sibling())
        if (c.type() == pugi::node_element) return c;
    return {};
}

// A document handle stands for its root element here, so child, attribute and byName accept it as
// well. An attribute handle gives an empty node.
pugi::xml_node elementOf(ZelXmlNode* n) {
    if (!n) return {};
    if (n->kind == ZelXmlNode::Document) return firstElement(n->node);
    return n->kind == ZelXmlNode::Element ? n->node : pugi::xml_node();
}

constexpr size_t kMaxFile = 256u << 20; // files above this size are refused

} // namespace

ZelXmlNode* XmlStore::Doc::handle(ZelXmlNode::Kind kind, pugi::xml_node n, pugi::xml_attribute a) {
    if (kind == ZelXmlNode::Attribute ? !a : !n) return nullptr;
    // The address of pugixml's internal object is the key, so two walks to the same element give
    // the same pointer. The document node and its root element are separate objects and get
    // separate handles.
    const void* key = kind == ZelXmlNode::Attribute ? static_cast<const void*>(a.internal_object())
                                                    : static_cast<const void*>(n.internal_object());
    auto it = byObject.find(key);
    if (it != byObject.end()) return it->second;
    // A deque leaves earlier elements in place on push_back; a growing vector would move them and
    // break the pointers already handed out.
    handles.push_back(ZelXmlNode{kind, n, a, this});
    ZelXmlNode* h = &handles.back();
    byObject[key] = h;
    return h;
}

XmlStore::Doc* XmlStore::docOf(ZelXmlNode* n) {
    return n ? static_cast<Doc*>(n->doc) : nullptr;
}

XmlStore::Load XmlStore::load(const std::string& path, const std::string& name) {
    std::string real = ResolveExisting(path.c_str());
    std::error_code ec;
    if (!std::filesystem::is_regular_file(real, ec)) return Load::Unreadable;
    auto size = std::filesystem::file_size(real, ec);
    if (ec) return Load::Unreadable;
    if (size > kMaxFile) return Load::TooLarge;
    std::ifstream in(real, std::ios::binary);
    std::vector<char> bytes(static_cast<size_t>(size));
    // An empty file skips the read and goes on to the parser, where it ends as NotXml for want of
    // a root element.
    if (!in || (size > 0 && !in.read(bytes.data(), static_cast<std::streamsize>(size))))
        return Load::Unreadable;
    // Texts keep their bytes: only files marked as UTF-16 or UTF-32 are converted.
    pugi::xml_encoding enc = pugi::encoding_utf8;
    // A zero byte also reveals wide text that has no byte order mark: '<' in little-endian UTF-16
    // is 3C 00.
    if (bytes.size() >= 2 && (static_cast<unsigned char>(bytes[0]) == 0xFE ||
                              static_cast<unsigned char>(bytes[0]) == 0xFF || bytes[0] == 0 || bytes[1] == 0))
        enc = pugi::encoding_auto;
    auto doc = std::make_unique<Doc>();
    pugi::xml_parse_result r = doc->xml.load_buffer(bytes.data(), bytes.size(), pugi::parse_default, enc);
    if (!r || !doc->xml.document_element()) return Load::NotXml;
    // Stored only after a sound parse, so a refused file leaves the previous document of that
    // name, its handles and generation_ as they were.
    docs_[name] = std::move(doc);
    ++generation_;
    return Load::Ok;
}

ZelXmlNode* XmlStore::create(const std::string& name, const std::string& root) {
    auto doc = std::make_unique<Doc>();
    if (!doc->xml.append_child(root.c_str())) return nullptr;
    // Taken before the move empties doc. The Doc itself keeps its address, which its handles
    // store.
    Doc* d = doc.get();
    docs_[name] = std::move(doc);
    ++generation_;
    return d->handle(ZelXmlNode::Document, d->xml);
}

ZelXmlNode* XmlStore::previous(ZelXmlNode* el) {
    Doc* d = docOf(el);
    if (!d || el->kind != ZelXmlNode::Element) return nullptr;
    for (pugi::xml_node c = el->node.previous_sibling(); c; c = c.previous_sibling())
        if (c.type() == pugi::node_element) return d->handle(ZelXmlNode::Element, c);
    return nullptr;
}

ZelXmlNode* XmlStore::wrap(ZelXmlNode* near, pugi::xml_node element) {
    Doc* d = docOf(near);
    return d && element ? d->handle(ZelXmlNode::Element, element) : nullptr;
}

ZelXmlNode* XmlStore::document(const std::string& name) {
    auto it = docs_.find(name);
    if (it == docs_.end()) return nullptr;
    return it->second->handle(ZelXmlNode::Document, it->second->xml);
}

ZelXmlNode* XmlStore::root(ZelXmlNode* doc) {
    Doc* d = docOf(doc);
    if (!d) return nullptr;
    if (doc->kind != ZelXmlNode::Document) return doc->kind == ZelXmlNode::Element ? doc : nullptr;
    return d->handle(ZelXmlNode::Element, d->xml.document_element());
}

ZelXmlNode* XmlStore::child(ZelXmlNode* el, int index) {
    Doc* d = docOf(el);
    pugi::xml_node e = elementOf(el);
    if (!d || !e || index < 0) return nullptr;
    pugi::xml_node c = firstElement(e);
    // Index 0 is the first child element and index 2 takes two steps. Past the last child c
    // becomes empty, which handle turns into null.
    for (int k = 0; c && k < index; ++k)
        c = nextElement(c);
    return d->handle(ZelXmlNode::Element, c);
}

ZelXmlNode* XmlStore::next(ZelXmlNode* el) {
    Doc* d = docOf(el);
    if (!d || el->kind != ZelXmlNode::Element) return nullptr;
    return d->handle(ZelXmlNode::Element, nextElement(el->node));
}

ZelXmlNode* XmlStore::parent(ZelXmlNode* el) {
    Doc* d = docOf(el);
    if (!d) return nullptr;
    // An attribute's node is already the element that carries it. The parent of the root element
    // is the document node, which fails the type test below and gives null.
    pugi::xml_node p = el->kind == ZelXmlNode::Attribute ? el->node : el->node.parent();
    if (el->kind == ZelXmlNode::Document || !p || p.type() != pugi::node_element) return nullptr;
    return d->handle(ZelXmlNode::Element, p);
}

ZelXmlNode* XmlStore::attribute(ZelXmlNode* el, int index) {
    Doc* d = docOf(el);
    pugi::xml_node e = elementOf(el);
    if (!d || !e || index < 0) return nullptr;
    pugi::xml_attribute a = e.first_attribute();
    for (int k = 0; a && k < index; ++k)
        a = a.next_attribute();
    return d->handle(ZelXmlNode::Attribute, e, a);
}

ZelXmlNode* XmlStore::byName(ZelXmlNode* el, const char* name) {
    Doc* d = docOf(el);
    pugi::xml_node start = elementOf(el);
    if (!d || !start || !name) return nullptr;
    // Depth-first in document order, without recursion.
    pugi::xml_node n = start;
    while (n) {
        if (n.type() == pugi::node_element && std::strcmp(n.name(), name) == 0)
            return d->handle(ZelXmlNode::Element, n);
        if (pugi::xml_node c = firstElement(n)) {
            n = c;
            continue;
        }
        // Without a child, climb until a node has a following sibling. If a holds b and d, and b
        // holds c, a search from a goes from c up to b and on to d. Stopping at start keeps the
        // search out of start's own siblings.
        while (n && n != start && !nextElement(n))
            n = n.parent();
        if (!n || n == start) break;
        n = nextElement(n);
    }
    return nullptr;
}

int XmlStore::childCount(ZelXmlNode* el) {
    pugi::xml_node e = docOf(el) ? elementOf(el) : pugi::xml_node();
    int n = 0;
    for (pugi::xml_node c = firstElement(e); c; c = nextElement(c))
        ++n;
    return n;
}

int XmlStore::attributeCount(ZelXmlNode* el) {
    pugi::xml_node e = docOf(el) ? elementOf(el) : pugi::xml_node();
    int n = 0;
    for (pugi::xml_attribute a = e.first_attribute(); a; a = a.next_attribute())
        ++n;
    return n;
}

const char* XmlStore::name(ZelXmlNode* n) {
    if (!docOf(n)) return nullptr;
    switch (n->kind) {
    case ZelXmlNode::Attribute:
        return n->attr.name();
    case ZelXmlNode::Element:
        return n->node.name();
    case ZelXmlNode::Document:
        return firstElement(n->node).name();
    }
    return nullptr;
}

const char* XmlStore::value(ZelXmlNode* n) {
    if (!docOf(n)) return nullptr;
    if (n->kind == ZelXmlNode::Attribute) return n->attr.value();
    pugi::xml_node e = elementOf(n);
    // Only the first text child counts: an element holding "x", a child element and then "y" gives
    // "x". Without text the result is an empty string, not null.
    return e.child_value();
}

} // namespace zel::xml
