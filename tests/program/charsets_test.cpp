// Whole runs over pages whose characters go beyond what code page 437 holds: signs that no
// ASCII transliteration covers.
#include <gtest/gtest.h>

#include <string>

#include "fixtures/tarvo_directory.h"

using fixtures::TarvoDirectory;
using fixtures::resource;

namespace {

// Before, every one of these signs gave '?' in both readings ("Done ? ok ? ko?hi?"); the
// prolonged sound mark in katakana and hiragana alike.
TEST(Charsets, CheckMarksAndTheProlongedSoundMarkGetForms) {
  TarvoDirectory tarvo;
  tarvo.write("modern.htm",
              "<!DOCTYPE html><meta charset=\"utf-8\"><title>Checks \xE2\x9C\x94</title><body>"
              "<p>Done \xE2\x9C\x94 ok \xE2\x9C\x93 &check; &#x2714; &#10003; "
              "\xE3\x82\xB3\xE3\x83\xBC\xE3\x83\x92\xE3\x83\xBC "
              "\xE3\x81\x93\xE3\x83\xBC\xE3\x81\xB2\xE3\x83\xBC &#x30FC;</p>");
  tarvo.write("classic.htm",
              "<html><title>Old &#10003;</title><body><p>ref &#10003; &check; &#x2714; "
              "&#12540;</p>");
  fixtures::ProgramResult result = tarvo.run({"-v", "-n", "-p", "modern.htm", "classic.htm"});
  ASSERT_EQ(result.exitCode, 0) << result.out;
  EXPECT_NE(result.out.find("  - modern.htm (modern HTML, UTF-8)\n    Title: Checks \xFB\n"
                            "  - classic.htm\n    Title: Old \xFB\n"),
            std::string::npos)
      << result.out;
  EXPECT_EQ(resource(tarvo, 15001), "Done \xFB ok \xFB \xFB \xFB \xFB ko-hi- ko-hi- -\n");
  EXPECT_EQ(resource(tarvo, 15002), "ref \xFB \xFB \xFB -\n\n");
}

}  // namespace
