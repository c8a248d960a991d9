/*
 * Checks how floats and whole documents become JSON text: numbers must be short yet read back as
 * the same float, and the layout must be compact yet parse back to an equal value.
 */
#include "app/cli/json_text.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>

TEST(JsonText, RealsReadBackAsTheSameFloatWithFewDigits)
{
    const float values[] = {0.7f, 1.0f, 0.35f, 1.4983071f, 150.0f, 1e-7f, FLT_MAX, FLT_MIN, -0.0f, 3.0e-39f};
    for (float v : values) {
        // A plain cast of 0.7f to double would print as 0.699999988079071; jsonReal must give the
        // double that prints as 0.7 and still casts back to the same float.
        const double written = cli::jsonReal(v);
        EXPECT_EQ(static_cast<float>(written), v) << v;
        const cli::Json parsed = cli::Json::parse(cli::Json(written).dump());
        EXPECT_EQ(parsed.get<float>(), v) << v;
    }
    EXPECT_EQ(cli::Json(cli::jsonReal(0.7f)).dump(), "0.7");
    EXPECT_EQ(cli::Json(cli::jsonReal(1.4983071f)).dump(), "1.4983071");
}

TEST(JsonText, SmallObjectsStayOnOneLine)
{
    cli::Json value = {
        {"tempo", 150.0},
        {"loop", {{"begin", 0}, {"end", 3}}},
        {"empty", cli::Json::array()},
        {"patterns", cli::Json::array({{{"pattern", 0}, {"notes", cli::Json::array({{{"step", 1}}, {{"step", 2}}})}}})},
        {"playlist", cli::Json::array({{{"position", 0}, {"patterns", {1, 2}}}})},
    };
    // In the expected text, a container that holds an object at any depth is broken over lines,
    // and the others stay on one: the playlist is broken, its entry with [1, 2] is not.
    EXPECT_EQ(cli::formatJson(value),
              "{\n"
              "  \"tempo\": 150.0,\n"
              "  \"loop\": {\"begin\": 0, \"end\": 3},\n"
              "  \"empty\": [],\n"
              "  \"patterns\": [\n"
              "    {\n"
              "      \"pattern\": 0,\n"
              "      \"notes\": [\n"
              "        {\"step\": 1},\n"
              "        {\"step\": 2}\n"
              "      ]\n"
              "    }\n"
              "  ],\n"
              "  \"playlist\": [\n"
              "    {\"position\": 0, \"patterns\": [1, 2]}\n"
              "  ]\n"
              "}\n");
    EXPECT_EQ(cli::Json::parse(cli::formatJson(value)), value);
}

TEST(JsonText, TextIsEscaped)
{
    // The quotes and the line break are escaped, while the two UTF-8 bytes of é pass through
    // unchanged.
    EXPECT_EQ(cli::formatJson(cli::Json{{"name", "a \"b\"\n\xC3\xA9"}}), "{\"name\": \"a \\\"b\\\"\\n\xC3\xA9\"}\n");
}
