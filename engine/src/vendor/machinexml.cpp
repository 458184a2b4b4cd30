/*
 * Turns a machine description held as XML nodes into a VendorMachineTree whose lengths are in the
 * target unit. ReadVendorMachineXml finds the machine element, settles the scale from its unit and
 * hands the element to XmlReader, whose methods go down through components, assemblies, links and
 * models. Walk and VisitAttributes offer the keywords of an element to a lambda, and the Visit
 * value it returns decides how the walk goes on. The scale has to be known before the reader is
 * built, because lengths are multiplied as they are read. The document must already be in the
 * context under the name "Start".
 */
#include "zel/vendor/machinexml.h"

#include <cstring>
#include <functional>

#include "zel/vendor/machinetext.h"

namespace zel::vendor {

// Takes ownership of the text: it is copied and then released through the engine's own free
// function, so the caller must not use its pointer afterwards. Null gives an empty string.
std::string TakeEngineText(char* text) {
    if (!text) return std::string();
    std::string copy(text);
    ZelAPI_POST_Free(reinterpret_cast<void**>(&text));
    return copy;
}

std::string XmlName(ZelXmlNode* node) {
    return node ? TakeEngineText(ZelAPI_Get_Xml_Attrib_Name(node)) : "";
}
std::string XmlValue(ZelXmlNode* node) {
    return node ? TakeEngineText(ZelAPI_Get_Xml_Attrib_Val(node)) : "";
}

namespace {

// What a handler tells the walk: Next goes on, UsedAttributes skips the attributes of the child
// just handled, Stop ends the whole walk. Returned for an attribute, UsedAttributes has the same
// effect as Next.
enum class Visit { Next, UsedAttributes, Stop };

// One keyword of an element walk: the name as written, its code, the node holding the value (an
// attribute or a child element) and whether it is an attribute.
using Visitor = std::function<Visit(const std::string& name, int code, ZelXmlNode* node, bool attribute)>;

// False means that the visitor asked to stop, which Walk has to pass on by ending its own loop
// too.
bool VisitAttributes(ZelXmlNode* el, const Visitor& visit) {
    const int n = ZelAPI_Get_Xml_Attrib_Amount(el);
    for (int i = 0; i < n; ++i) {
        ZelXmlNode* a = ZelAPI_Get_Xml_Tag_Attrib(el, i);
        // The lookup works on a copy, so the visitor gets the name as the file spells it;
        // ReadModel compares it with "File" and "Unit".
        std::string name = XmlName(a), upper = name;
        if (visit(name, LookupMachineKeyword(upper), a, true) == Visit::Stop) return false;
    }
    return true;
}

// The element's attributes, then each child with its own attributes (unless the child's handler used
// them).
void Walk(ZelXmlNode* el, const Visitor& visit) {
    // The walk reaches one level below el: grandchildren are not visited. A child's attributes
    // arrive with attribute set to true, just like those of el itself, so a handler cannot tell
    // whose they are.
    if (!el || !VisitAttributes(el, visit)) return;
    const int n = ZelAPI_Get_Xml_Child_Amount(el);
    for (int i = 0; i < n; ++i) {
        ZelXmlNode* child = ZelAPI_Get_Xml_Tag_Child(el, i);
        if (!child) continue;
        std::string name = XmlName(child), upper = name;
        const Visit v = visit(name, LookupMachineKeyword(upper), child, false);
        if (v == Visit::Stop) return;
        if (v == Visit::Next && !VisitAttributes(child, visit)) return;
    }
}

// v starts at 0, which is therefore the result if ParseNumbers stores nothing.
double Number(ZelXmlNode* node) {
    double v = 0;
    const std::string text = XmlValue(node);
    ParseNumbers(text.c_str(), &v, 1);
    return v;
}

// The values of the element's first three attributes read as three numbers.
bool Triple(ZelXmlNode* el, double* v) {
    // The attributes count by position, not by name: values 1, 2 and 3 are joined to "1, 2, 3" and
    // parsed in one go. With two attributes the text holds too few numbers and the result is
    // false.
    std::string joined;
    const int n = ZelAPI_Get_Xml_Attrib_Amount(el);
    for (int i = 0; i < n && i < 3; ++i) {
        if (i) joined += ", ";
        joined += XmlValue(ZelAPI_Get_Xml_Tag_Attrib(el, i));
    }
    return ParseNumbers(joined.c_str(), v, 3) == 3;
}

// Borrows the tree, which must outlive the reader. The scale is fixed for the reader's life and
// applies to all lengths it stores.
class XmlReader {
public:
    XmlReader(VendorMachineTree& tree, double scale) : m_tree(tree), m_scale(scale) {}
    void ReadMachine(ZelXmlNode* el);

private:
    void ReadComponent(VendorMachine& machine, ZelXmlNode* el);
    void ReadAssembly(VendorComponent& c, VendorAssembly& a, ZelXmlNode* el);
    void ReadLink(VendorComponent& c, ZelXmlNode* el);
    void ReadModel(VendorAssembly& a, int kind, ZelXmlNode* el);
    void ReadModelMatrix(VendorModel& m, ZelXmlNode* el);
    void ReadCollisions(VendorMachine& machine, ZelXmlNode* el);

    VendorMachineTree& m_tree;
    double m_scale;
};

void XmlReader::ReadMachine(ZelXmlNode* el) {
    // A fresh machine replaces whatever the tree held before.
    m_tree.machine = std::make_unique<VendorMachine>();
    VendorMachine& machine = *m_tree.machine;
    const int n = ZelAPI_Get_Xml_Child_Amount(el);
    for (int i = 0; i < n; ++i) {
        ZelXmlNode* child = ZelAPI_Get_Xml_Tag_Child(el, i);
        std::string name = XmlName(child);
        switch (LookupMachineKeyword(name)) {
        case kwPriorityType:
            machine.priorityType = XmlValue(child);
            break;
        case kwTable: {
            // Position tables of the XML form carry no names or values the importer could use.
            VendorTable table;
            Walk(child, [&](const std::string&, int code, ZelXmlNode*, bool) {
                // A lookup result of 0 adds one row, whether the name came from an attribute or
                // from a child, so the row count follows the number of such names.
                if (code == 0) table.rows.push_back(VendorTableRow{"Default", 1, {}});
                return Visit::Next;
            });
            machine.tables.push_back(table);
            break;
        }
        case kwComponent:
            ReadComponent(machine, child);
            break;
        case kwCollisionList:
            ReadCollisions(machine, child);
            break;
        default:
            break;
        }
    }
}

void XmlReader::ReadComponent(VendorMachine& machine, ZelXmlNode* el) {
    machine.components.push_back(std::make_unique<VendorComponent>());
    VendorComponent& c = *machine.components.back();
    // The name is the value of the first attribute, whatever that attribute is called.
    if (ZelAPI_Get_Xml_Attrib_Amount(el) > 0) c.name = VendorName(XmlValue(ZelAPI_Get_Xml_Tag_Attrib(el, 0)));
    double axes[3][3] = {};
    bool given[3] = {false, false, false};
    // Attributes of el come before its children, so a type given there is already set when a Link
    // child is read; ReadLink needs it for its length factor.
    Walk(el, [&](const std::string&, int code, ZelXmlNode* node, bool attribute) {
        switch (code) {
        case kwCompType:
            if (attribute) c.type = XmlValue(node);
            return Visit::Next;
        case kwSubsystemId:
            if (attribute) c.subsystemId = XmlValue(node);
            return Visit::Next;
        case kwOrigin:
            if (attribute) return Visit::Next;
            Triple(node, c.origin);
            // Scaled here once; an inch origin of (1, 0, 2) read for a millimetre target becomes
            // (25.4, 0, 50.8).
            for (double& v : c.origin)
                v *= m_scale;
            return Visit::UsedAttributes;
        case kwRotation:
            if (attribute) return Visit::Next;
            Triple(node, c.rotation);
            AnglesToMatrix(c.rotation[0], c.rotation[1], c.rotation[2], c.localOrientation);
            // After a rotation the component element itself is read as the assembly: ReadAssembly
            // goes through all its children from the first, picking up models and links, and Stop
            // then ends this walk. Other keywords, such as Origin or Connect, are taken only from
            // children that stand before the rotation.
            c.assembly = std::make_unique<VendorAssembly>();
            ReadAssembly(c, *c.assembly, el);
            return Visit::Stop;
        case kwAssembly:
            if (attribute) return Visit::Next;
            // A new assembly replaces an earlier one, so of several Assembly children the last one
            // counts here.
            c.assembly = std::make_unique<VendorAssembly>();
            ReadAssembly(c, *c.assembly, node);
            return Visit::UsedAttributes;
        case kwConnect:
            if (!attribute) c.parentName = VendorName(XmlValue(node));
            return Visit::Next;
        case kwLink:
            if (attribute) return Visit::Next;
            ReadLink(c, node);
            return Visit::UsedAttributes;
        case kwXAxis:
        case kwYAxis:
        case kwZAxis: {
            if (attribute) return Visit::Next;
            // The index relies on the codes of the three axis keywords being consecutive, X first:
            // the Y axis gives 1 and fills axes[1].
            double* v = axes[code - kwXAxis];
            // Cleared first, so that a repeated axis element does not keep numbers from the
            // previous one.
            v[0] = v[1] = v[2] = 0;
            Triple(node, v);
            NormalizeVector3(v);
            given[code - kwXAxis] = true;
            return Visit::UsedAttributes;
        }
        default:
            return Visit::Next;
        }
    });
    // This also runs after a Stop. The given flags tell AxesToMatrix which vectors were really
    // read, since the others are still zero.
    AxesToMatrix(axes[0], axes[1], axes[2], given[0], given[1], given[2], c.localOrientation);
}

// Children are chosen by name, all of them visited.
void XmlReader::ReadAssembly(VendorComponent& c, VendorAssembly& a, ZelXmlNode* el) {
    const int n = ZelAPI_Get_Xml_Child_Amount(el);
    for (int i = 0; i < n; ++i) {
        ZelXmlNode* child = ZelAPI_Get_Xml_Tag_Child(el, i);
        std::string name = XmlName(child);
        const int code = LookupMachineKeyword(name);
        switch (code) {
        case kwSweepFile:
        case kwSorFile:
        case kwStlFile:
        case kwPolyFile:
        case kwIgesProfileFile:
        case kwBlock:
        case kwCylinder:
        case kwCone:
            ReadModel(a, code, child);
            break;
        case kwLink:
            ReadLink(c, child);
            break;
        case kwAssembly:
            // Nested assemblies are flattened: their models go into the same list as those of the
            // outer one, and an own placement of the nested element is not read.
            if (&a == c.assembly.get()) ReadAssembly(c, a, child);
            break;
        default:
            break;
        }
    }
}

void XmlReader::ReadLink(VendorComponent& c, ZelXmlNode* el) {
    // Each call starts a new link, so a later Link element replaces an earlier one completely
    // instead of adding to it.
    c.link = std::make_unique<VendorLink>();
    VendorLink& l = *c.link;
    const double factor = LinkLengthFactor(c.type, m_scale);
    // The attribute flag is ignored, so a value may stand as an attribute of the link, as a child
    // element or as an attribute of a child. If it occurs more than once, the last one met wins.
    Walk(el, [&](const std::string&, int code, ZelXmlNode* node, bool) {
        switch (code) {
        case kwAxis:
            l.axis = XmlValue(node);
            break;
        case kwRegister:
            l.reg = XmlValue(node);
            break;
        case kwMinLimit:
            l.minLimit = Number(node) * factor;
            break;
        case kwMaxLimit:
            l.maxLimit = Number(node) * factor;
            break;
        case kwRapidRate:
            l.rapidRate = Number(node) * factor;
            break;
        case kwAcceleration:
            l.acceleration = Number(node) * factor;
            // The given bits record that the file states a value, so that a stated 0 can be told
            // from a missing one. Apply carries this bit and the deceleration bit over to the axis
            // flags.
            l.given |= kGivenAcceleration;
            break;
        case kwDeceleration:
            l.deceleration = Number(node) * factor;
            l.given |= kGivenDeceleration;
            break;
        case kwMaxLinearVelocity:
            l.maxLinearVelocity = Number(node) * factor;
            l.given |= kGivenLinearVelocity;
            break;
        case kwMaxCornerVelocity:
            l.maxCornerVelocity = Number(node) * factor;
            l.given |= kGivenCornerVelocity;
            break;
        case kwTlComp:
            l.tlComp = XmlValue(node);
            break;
        case kwTlCompCond:
            l.tlCompCond = XmlValue(node);
            break;
        case kwTlGroup:
            // Group and condition numbers are plain integers and take no length factor.
            l.tlGroup = IntegerPart(Number(node));
            break;
        case kwTlMinCond:
            l.tlMinCond = IntegerPart(Number(node));
            break;
        case kwTlMaxCond:
            l.tlMaxCond = IntegerPart(Number(node));
            break;
        default:
            break;
        }
        return Visit::Next;
    });
}

void XmlReader::ReadModel(VendorAssembly& a, int kind, ZelXmlNode* el) {
    a.models.emplace_back();
    VendorModel& m = a.models.back();
    // The kind is the keyword code that ReadAssembly switched on, yet it is compared with kBlock,
    // kCylinder and kCone below, so those constants must keep the same values as the keyword
    // codes.
    m.kind = kind;
    const bool round = kind == kCylinder || kind == kCone;
    double axes[3][3] = {};
    bool given[3] = {false, false, false};
    Walk(el, [&](const std::string& name, int code, ZelXmlNode* node, bool attribute) {
        if (m.IsFileModel() && !attribute && name == "File") {
            m.path = XmlValue(node);
            // A path without a leading dot or slash is marked as relative: "arm.stl" becomes
            // ".\arm.stl". ModelPath strips that prefix again before it adds the folder.
            if (m.path.empty() || (m.path[0] != '.' && m.path[0] != '\\' && m.path[0] != '/'))
                m.path = ".\\" + m.path;
            return Visit::Next;
        }
        if (m.IsFileModel() && name == "Unit") {
            std::string unit = XmlValue(node);
            const int u = LookupMachineKeyword(unit);
            // Any other unit text leaves m.unit as it was, and AddModel falls back to the unit of
            // the tree when it is 0.
            if (u == kwMillimeter) m.unit = 1;
            if (u == kwInch) m.unit = 2;
            return Visit::Next;
        }
        switch (code) {
        case kwOrigin:
            if (attribute) return Visit::Next;
            Triple(node, m.origin);
            for (double& v : m.origin)
                v *= m_scale;
            return Visit::UsedAttributes;
        case kwRotation:
            if (attribute) return Visit::Next;
            Triple(node, m.rotation);
            AnglesToMatrix(m.rotation[0], m.rotation[1], m.rotation[2], m.orientation);
            // For a cylinder or cone the rotation ends the walk, so height, radii and tolerance
            // are read from children only if these stand before it.
            return round ? Visit::Stop : Visit::UsedAttributes;
        case kwColorIndex:
            if (kind == kBlock || kind == kCylinder) m.colorIndex = IntegerPart(Number(node));
            return Visit::Next;
        case kwLengths:
            if (kind == kBlock) m.length = Number(node) * m_scale;
            return Visit::Next;
        case kwWidth:
            if (kind == kBlock) m.width = Number(node) * m_scale;
            return Visit::Next;
        case kwHeight:
            if (kind == kBlock || round) m.height = Number(node) * m_scale;
            return Visit::Next;
        case kwRadius:
            if (kind == kCylinder) m.radius = Number(node) * m_scale;
            return Visit::Next;
        case kwTolerance:
            if (round) m.tolerance = Number(node) * m_scale;
            return Visit::Next;
        case kwBottomRadius:
            if (kind == kCone) m.bottomRadius = Number(node) * m_scale;
            return Visit::Next;
        case kwTopRadius:
            if (kind == kCone) m.topRadius = Number(node) * m_scale;
            return Visit::Next;
        case kwXAxis:
        case kwYAxis:
        case kwZAxis: {
            // Axis vectors are collected for blocks and cylinders only; for other kinds the given
            // flags stay false.
            if (attribute || !(kind == kBlock || kind == kCylinder)) return Visit::Next;
            double* v = axes[code - kwXAxis];
            v[0] = v[1] = v[2] = 0;
            Triple(node, v);
            NormalizeVector3(v);
            given[code - kwXAxis] = true;
            return Visit::UsedAttributes;
        }
        case kwModelMatrix:
            if (attribute || !(kind == kCylinder || m.IsFileModel())) return Visit::Next;
            ReadModelMatrix(m, node);
            return kind == kCylinder ? Visit::Stop : Visit::UsedAttributes;
        default:
            return Visit::Next;
        }
    });
    AxesToMatrix(axes[0], axes[1], axes[2], given[0], given[1], given[2], m.orientation);
}

void XmlReader::ReadModelMatrix(VendorModel& m, ZelXmlNode* el) {
    static const char* const rows[4] = {"MatrixXAxis", "MatrixYAxis", "MatrixZAxis", "MatrixOrigin"};
    // Starts as the identity with a zero origin, so a row that the file leaves out keeps its
    // neutral value.
    double matrix[4][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 0, 0}};
    auto take = [&](const std::string& name, ZelXmlNode* node, bool attribute) {
        for (int r = 0; r < 4; ++r) {
            if (name != rows[r]) continue;
            // An attribute holds the whole row in one text, such as "0, 1, 0", while a child
            // element spreads it over three attributes.
            if (attribute) {
                const std::string value = XmlValue(node);
                ParseNumbers(value.c_str(), matrix[r], 3);
            } else {
                Triple(node, matrix[r]);
            }
        }
    };
    const int na = ZelAPI_Get_Xml_Attrib_Amount(el);
    for (int i = 0; i < na; ++i) {
        ZelXmlNode* a = ZelAPI_Get_Xml_Tag_Attrib(el, i);
        take(XmlName(a), a, true);
    }
    const int n = ZelAPI_Get_Xml_Child_Amount(el);
    for (int i = 0; i < n; ++i) {
        ZelXmlNode* child = ZelAPI_Get_Xml_Tag_Child(el, i);
        take(XmlName(child), child, false);
    }
    // The axes stand in the rows; the orientation keeps rotation only.
    for (int r = 0; r < 3; ++r)
        for (int k = 0; k < 3; ++k)
            m.orientation[r * 4 + k] = matrix[r][k];
    // Replaces an origin read earlier, with zeros if the matrix has no MatrixOrigin.
    for (int k = 0; k < 3; ++k)
        m.origin[k] = matrix[3][k] * m_scale;
}

void XmlReader::ReadCollisions(VendorMachine& machine, ZelXmlNode* el) {
    const int n = ZelAPI_Get_Xml_Child_Amount(el);
    for (int i = 0; i < n; ++i) {
        ZelXmlNode* entryEl = ZelAPI_Get_Xml_Tag_Child(el, i);
        VendorCollision entry;
        const int na = ZelAPI_Get_Xml_Attrib_Amount(entryEl);
        for (int k = 0; k < na; ++k) {
            ZelXmlNode* a = ZelAPI_Get_Xml_Tag_Attrib(entryEl, k);
            const std::string name = XmlName(a), value = XmlValue(a);
            // Only the exact lower-case text "on" sets the flag; any other value clears it.
            if (name == "Sub1") entry.firstSub = value == "on";
            if (name == "Sub2") entry.secondSub = value == "on";
            if (name == "Tol") {
                double v = 0;
                ParseNumbers(value.c_str(), &v, 1);
                entry.tolerance = v;
            }
        }
        int names = 0;
        const int nc = ZelAPI_Get_Xml_Child_Amount(entryEl);
        for (int k = 0; k < nc; ++k) {
            ZelXmlNode* child = ZelAPI_Get_Xml_Tag_Child(entryEl, k);
            // The first Component child fills first and the next one second; a third would
            // overwrite second. Children with other names are skipped.
            if (XmlName(child) != "Component") continue;
            (names++ == 0 ? entry.first : entry.second) = XmlValue(child);
        }
        // Done after the attribute loop, so the tolerance an entry starts with is scaled too when
        // the file gives none.
        entry.tolerance *= m_scale;
        machine.collisions.push_back(entry);
    }
}

} // namespace

void ReadVendorMachineXml(GlVar context, VendorMachineTree& tree, int targetUnit, double& scale) {
    scale = 1.0;
    ZelXmlNode* doc = ZelAPI_Get_Xml_Hold_By_Name("Start", context);
    ZelXmlNode* root = doc ? ZelAPI_Get_Xml_Hold_Tag(doc) : nullptr;
    ZelXmlNode* machine = root ? ZelAPI_Get_Xml_Tag_By_Name(root, "VcMachine") : nullptr;
    // Without a machine element the tree gets no machine here, and the caller has to test for
    // that.
    if (machine) {
        tree.headerLines.push_back(XmlName(machine));
        const int n = ZelAPI_Get_Xml_Attrib_Amount(machine);
        for (int i = 0; i < n; ++i) {
            ZelXmlNode* a = ZelAPI_Get_Xml_Tag_Attrib(machine, i);
            const std::string name = XmlName(a);
            std::string value = XmlValue(a);
            // Attributes before Unit are kept as header lines in the form "name value". The loop
            // ends at Unit, so those after it are not recorded.
            if (name != "Unit") {
                tree.headerLines.push_back(name + " " + value);
                continue;
            }
            const int unit = LookupMachineKeyword(value);
            if (unit == kwMillimeter) tree.unit = 1;
            if (unit == kwInch) tree.unit = 2;
            // The factor takes file lengths to the target unit: 2 inches become 50.8 millimetres,
            // and 50.8 millimetres become 2 inches. When both units agree, or one is neither 1 nor
            // 2, the scale stays 1.
            if (tree.unit == 2 && targetUnit == 1) scale = 25.4;
            if (tree.unit == 1 && targetUnit == 2) scale = 1.0 / 25.4;
            break;
        }
        XmlReader reader(tree, scale);
        reader.ReadMachine(machine);
    }
    // A scale other than 1 means that the lengths were converted, so they are in the target unit;
    // otherwise they are still in the file's own.
    tree.lengthUnit = scale != 1.0 ? targetUnit : tree.unit;
    // Stands after the last use of a node and runs whether or not a machine was found.
    ZelAPI_XmlInitialise(context);
}

} // namespace zel::vendor
