// XML reader of the machine-file importers: documents kept by name per context, element and
// attribute handles, texts handed out as engine texts.
#pragma once

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>

#include <pugixml.hpp>

#include "core/context.h"

// A handle: the document, an element or an attribute.
struct ZelXmlNode {
    enum Kind { Document, Element, Attribute } kind = Element;
    pugi::xml_node node;      // document or element (an attribute's element)
    pugi::xml_attribute attr; // attribute
    void* doc = nullptr;      // the document that owns the handle
};

namespace zel::xml {

class XmlStore : public ContextPart {
public:
    enum class Load { Ok, Unreadable, NotXml, TooLarge };
    Load load(const std::string& path, const std::string& name);
    ZelXmlNode* document(const std::string& name);
    // Drops every document; texts already handed out are the caller's and stay valid.
    void reset() {
        docs_.clear();
        ++generation_;
    }
    // A new document of one root element (replacing one of that name); its document handle.
    ZelXmlNode* create(const std::string& name, const std::string& root);
    // Changes with every load, create and reset: handles taken before may be gone.
    unsigned long generation() const { return generation_; }
    void OnInitial() override { reset(); }

    static ZelXmlNode* root(ZelXmlNode* doc);
    static ZelXmlNode* child(ZelXmlNode* el, int index);
    static ZelXmlNode* next(ZelXmlNode* el);
    static ZelXmlNode* previous(ZelXmlNode* el);
    // The handle of an element of the document that holds `near`.
    static ZelXmlNode* wrap(ZelXmlNode* near, pugi::xml_node element);
    static ZelXmlNode* parent(ZelXmlNode* el);
    static ZelXmlNode* attribute(ZelXmlNode* el, int index);
    // The element itself or the first element of that name below it, in document order.
    static ZelXmlNode* byName(ZelXmlNode* el, const char* name);
    static int childCount(ZelXmlNode* el);
    static int attributeCount(ZelXmlNode* el);
    // Name of an element or attribute; value of an attribute, text of an element.
    static const char* name(ZelXmlNode* n);
    static const char* value(ZelXmlNode* n);

private:
    struct Doc {
        pugi::xml_document xml;
        std::deque<ZelXmlNode> handles;
        std::unordered_map<const void*, ZelXmlNode*> byObject;
        ZelXmlNode* handle(ZelXmlNode::Kind kind, pugi::xml_node n, pugi::xml_attribute a = {});
    };
    static Doc* docOf(ZelXmlNode* n);
    std::map<std::string, std::unique_ptr<Doc>> docs_;
    unsigned long generation_ = 0;
};

} // namespace zel::xml
