// Worlds and recording engine calls of the builder's headless tests.
#pragma once

#include "core/ActiveModel.h"
#include "core/ModelDocument.h"

#include "fw/Reporter.h"
#include "vexel/3dObjectNode.h"
#include "vexel/3dPrimitiveSolids.h"
#include "vexel/3dWorld.h"
#include "vexel/Vexel.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

// A document made the active model of a frame that is not there.
class ActiveDocumentTest : public ::testing::Test {
protected:
    void SetUp() override {
        vexel::ResetLibraryState();
        Vexel.m_bShowErrors = 0;
        doc = std::make_unique<dravik::CModelDocument>();
        dravik::ActiveModelRecord().frame = this;
        dravik::ActiveModelRecord().document = doc.get();
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The process number keeps runs of the same test in other build trees apart.
        dir = std::filesystem::temp_directory_path() /
              ("dravik_" + std::string(info->name()) + "_" + std::to_string(static_cast<long>(getpid())));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override {
        dravik::ActiveModelRecord() = {};
        doc.reset();
        std::filesystem::remove_all(dir);
    }
    std::string Path(const char* name) const { return (dir / name).string(); }
    C3dWorld& World() { return *doc->GetWorld(); }
    C3dObject* Add(C3dObject* object, const char* name, C3dObject* parent = nullptr) {
        object->Name = name;
        World().AddObject(object, parent);
        return object;
    }

    fw::RecordingReporter reporter;
    std::unique_ptr<dravik::CModelDocument> doc;
    std::filesystem::path dir;
};
