/*
 * Checks the binary STL writer at byte level and then its handling of file names. The first test
 * builds the bytes in memory and reads them back through the two helpers, which hold the fixed
 * offsets; the second writes real files into a scratch folder.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "FakeKit.h"
#include "StepFixtures.h"
#include "StlFile.h"

using namespace corvane;

namespace {

// The triangle count follows the 80-byte header. memcpy avoids an unaligned read.
uint32_t Count(const std::vector<unsigned char>& bytes) {
    uint32_t count;
    std::memcpy(&count, &bytes[80], 4);
    return count;
}

// Each record takes 50 bytes: twelve floats (normal, then three corners) and two more bytes.
// Records start at 84, so triangle 2 is at 184.
std::vector<float> Floats(const std::vector<unsigned char>& bytes, size_t triangle) {
    std::vector<float> values(12);
    std::memcpy(values.data(), &bytes[84 + 50 * triangle], 48);
    return values;
}

TEST(StlFile, LayoutCountsAndNormals) {
    const KitMesh empty;
    const KitMesh first = test::Triangle({0, 0, 0}, {2, 0, 0}, {0, 3, 0});
    // Its corners lie on one line, so the normal is written as zeros, but the triangle still
    // counts.
    KitMesh second = test::Triangle({0, 0, 0}, {1, 1, 1}, {2, 2, 2}); // degenerate
    second.faces.push_back({{Vec3{0, 0, 0}, Vec3{0, 0, 1}, Vec3{0, 1, 0}}});

    const auto none = BuildStlBytes({empty}, Placement::Identity());
    ASSERT_EQ(none.size(), 84u);
    EXPECT_EQ(Count(none), 0u);
    EXPECT_TRUE(std::all_of(none.begin(), none.begin() + 80, [](unsigned char c) { return c == 0x20; }));

    // The translation moves corners only: (2, 0, 0) becomes (12, 0, 0) while the normal stays (0,
    // 0, 1).
    const auto both = BuildStlBytes({first, second}, Placement::Translation(10, 0, 0));
    ASSERT_EQ(both.size(), 84u + 50 * 3);
    EXPECT_EQ(Count(both), 3u);
    EXPECT_EQ(Floats(both, 0), (std::vector<float>{0, 0, 1, 10, 0, 0, 12, 0, 0, 10, 3, 0}));
    EXPECT_EQ(Floats(both, 1), (std::vector<float>{0, 0, 0, 10, 0, 0, 11, 1, 1, 12, 2, 2}));
    EXPECT_EQ(Floats(both, 2), (std::vector<float>{-1, 0, 0, 10, 0, 0, 10, 0, 1, 10, 1, 0}));
    for (size_t t = 0; t < 3; ++t)
        EXPECT_EQ(both[84 + 50 * t + 48] | both[84 + 50 * t + 49], 0);
}

TEST(StlFile, NamesAreTakenExclusivelyAndFailedWritesLeaveNoFile) {
    const std::string folder = test::ScratchFolder() + "/stl-names";
    std::filesystem::create_directories(folder);
    const std::vector<KitMesh> meshes = {test::Triangle({0, 0, 0}, {1, 0, 0}, {0, 1, 0})};
    // A name already taken, even by a link, is passed over.
    std::filesystem::create_symlink("/tmp/elsewhere.stl", folder + "/body_0.stl");
    // The counter carries over between calls: body_0 is taken, body_1 is written, and the failing
    // call would use body_2.
    unsigned counter = 0;
    const std::string path = WriteNewStlFile(folder, counter, meshes, Placement::Identity());
    EXPECT_EQ(path, folder + "/body_1.stl");
    // One triangle: 84 + 50.
    EXPECT_EQ(std::filesystem::file_size(path), 134u);
    EXPECT_EQ(WriteStlFile(path, meshes, Placement::Identity()), StlResult::Exists);

    const std::string failed = WriteNewStlFile(folder, counter, meshes, Placement::Identity(), 1.0,
                                               [](int, const void*, size_t) { return false; });
    EXPECT_TRUE(failed.empty());
    EXPECT_FALSE(std::filesystem::exists(folder + "/body_2.stl"));
    EXPECT_TRUE(WriteNewStlFile(folder + "/missing", counter, meshes, Placement::Identity()).empty());
}

} // namespace
