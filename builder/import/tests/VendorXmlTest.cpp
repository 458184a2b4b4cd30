// The XML form of vendor machine files, read through the engine's XML reader.
#include <gtest/gtest.h>

#include "ImportTestFiles.h"
#include "VendorMachine.h"
#include "zelapi.h"

using namespace machimport;

namespace {

// Reads the XML form of a machine and checks that it gives the same kind of tree as the keyword
// text. Each test gets a fresh engine context, which lives from SetUp to TearDown. Read stores the
// XML in the temporary folder, loads it into that context and only then calls the machine reader
// with the same context. One test follows a full document through names, units, models and
// collisions; the other has no VcMachine element.
class VendorXml : public ImportTempDir {
protected:
    void SetUp() override {
        ImportTempDir::SetUp();
        m_context = ZelAPI_CreatGlobalVar();
    }
    void TearDown() override {
        ZelAPI_DeleteGlobalVar(m_context);
        ImportTempDir::TearDown();
    }
    // The load must succeed before the machine is read. The final 1 selects the XML form.
    std::shared_ptr<VendorMachineTree> Read(const std::string& xml, int targetUnit, double* scale) {
        const std::string path = Write("m.xml", xml);
        EXPECT_EQ(ZelAPI_LoadXmlFile(path.c_str(), "Start", m_context), 1);
        return ReadVendorMachineFile(m_context, path.c_str(), targetUnit, scale, 1);
    }
    GlVar m_context = nullptr;
};

} // namespace

TEST_F(VendorXml, MachineComponentsModelsAndCollisions) {
    // Every text stays with the tree after the engine's reader is reset.
    const char* const xml = R"(<?xml version="1.0"?>
<Doc>
 <VcMachine Version="7.2" Unit="Inch" After="x">
  <PriorityType>Fast</PriorityType>
  <Component Name="Y-Slide" Type="linear" Subsystem="1">
   <Attach>Base Plate</Attach>
   <Position X="1" Y="2" Z="3"/>
   <Link><Axis>Y</Axis><Register>Y</Register><Min_Limit>-10</Min_Limit><Rapid_Rate>100</Rapid_Rate></Link>
   <Assembly>
    <Cylinder><Height>2</Height><ModelMatrix>
      <MatrixXAxis X="1" Y="0" Z="0"/><MatrixYAxis X="0" Y="1" Z="0"/>
      <MatrixZAxis X="0" Y="0" Z="1"/><MatrixOrigin X="0" Y="0" Z="10"/></ModelMatrix></Cylinder>
    <Stl_File><File>parts\plate.stl</File><Unit>Millimeter</Unit></Stl_File>
    <Block><Length>1</Length><Width>2</Width><Height>3</Height></Block>
   </Assembly>
  </Component>
  <Collision_List>
   <Entry Sub1="on" Sub2="off" Tol="0.5"><Component>A</Component><Component>B</Component></Entry>
   <Entry Sub1="on" Sub2="off" Tol="0.5"><Component>C</Component><Component>D</Component></Entry>
  </Collision_List>
  <Component Name="Last" Type="rotary"><Rotation A="0" B="0" C="90"/><Block/></Component>
 </VcMachine>
</Doc>
)";
    double scale = 0;
    auto tree = Read(xml, 1, &scale);
    ASSERT_TRUE(tree && tree->machine);
    // The header lines are built from the element name and its Version; the Unit and After
    // attributes do not appear there.
    EXPECT_EQ(tree->headerLines, (std::vector<std::string>{"VcMachine", "Version 7.2"}));
    EXPECT_EQ(tree->unit, 2);
    EXPECT_EQ(scale, 25.4);
    const VendorMachine& m = *tree->machine;
    EXPECT_EQ(m.priorityType, "Fast");
    ASSERT_EQ(m.components.size(), 2u);
    const VendorComponent& y = *m.components[0];
    EXPECT_EQ(y.name, "Y_Slide");
    EXPECT_EQ(*y.type, "linear");
    EXPECT_EQ(y.subsystemId, "1");
    // Spaces become underscores, as the hyphen in "Y-Slide" does, so references and names still
    // match.
    EXPECT_EQ(*y.parentName, "Base_Plate");
    EXPECT_DOUBLE_EQ(y.origin[2], 76.2);
    ASSERT_TRUE(y.link);
    EXPECT_EQ(y.link->axis, "Y");
    // The type "linear" has its limits scaled as lengths: -10 x 25.4 = -254.
    EXPECT_DOUBLE_EQ(y.link->minLimit, -254);
    EXPECT_DOUBLE_EQ(y.link->rapidRate, 2540);
    ASSERT_TRUE(y.HasModels());
    ASSERT_EQ(y.assembly->models.size(), 3u);
    const VendorModel& cylinder = y.assembly->models[0];
    EXPECT_EQ(cylinder.kind, kCylinder);
    EXPECT_DOUBLE_EQ(cylinder.height, 50.8);
    EXPECT_DOUBLE_EQ(cylinder.origin[2], 254);
    // Indices 0, 5, 10 and 15 form the diagonal. MatrixOrigin goes into the model's origin, 10 x
    // 25.4 = 254, and leaves the matrix as the identity.
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(cylinder.orientation[i], i % 5 == 0 ? 1 : 0) << i;
    EXPECT_EQ(y.assembly->models[1].path, ".\\parts\\plate.stl");
    // The model's own unit is kept, millimetres here, although the document is in inches.
    EXPECT_EQ(y.assembly->models[1].unit, 1);
    EXPECT_DOUBLE_EQ(y.assembly->models[2].width, 50.8);
    ASSERT_EQ(m.collisions.size(), 2u);
    for (const VendorCollision& c : m.collisions) {
        EXPECT_EQ(c.firstSub, 1);
        EXPECT_EQ(c.secondSub, 0);
        EXPECT_DOUBLE_EQ(c.tolerance, 12.7);
    }
    // Both entries have the same attributes, so the names show that the second was really read and
    // is not a repeat of the first.
    EXPECT_EQ(m.collisions[1].second, "D");
    const VendorComponent& last = *m.components[1];
    // Angles are not scaled, so 90 stays 90 in an inch document.
    EXPECT_EQ(last.rotation[2], 90);
    ASSERT_TRUE(last.HasModels());
    // This Block stands directly under the component, without an Assembly element, and still
    // becomes a model.
    EXPECT_EQ(last.assembly->models[0].kind, kBlock);
}

// Here the tree exists but its machine is null, so callers have to test both. The factor stays 1.
TEST_F(VendorXml, ADocumentWithoutVcMachineGivesNoMachine) {
    double scale = 0;
    auto tree = Read("<Doc><Machine/></Doc>", 1, &scale);
    ASSERT_TRUE(tree);
    EXPECT_FALSE(tree->machine);
    EXPECT_EQ(scale, 1.0);
}
