#include "setup/licence_text.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string join(std::string_view agreement, std::string_view warranty, std::size_t capacity)
{
    std::vector<char> text(capacity, '#');
    EXPECT_TRUE(setup::joinLicenceText(agreement, warranty, text.data(), text.size()));
    return text.data();
}

struct JoinCase {
    const char* agreement;
    const char* warranty;
    const char* shown;
};

class JoinLicence : public testing::TestWithParam<JoinCase> {};

TEST_P(JoinLicence, PutsTheWarrantyAfterTheAgreementWithCrLfLines)
{
    EXPECT_EQ(join(GetParam().agreement, GetParam().warranty, 100), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, JoinLicence,
    testing::Values(JoinCase{"Agreement\n", "Warranty\n", "Agreement\r\nWarranty\r\n"},
                    JoinCase{"A\n\nB\n", "W", "A\r\n\r\nB\r\nW"},
                    // Lines that already end in CR LF keep them.
                    JoinCase{"A\r\n", "W\r\nX\n", "A\r\nW\r\nX\r\n"},
                    // A CR at the end of the agreement pairs with the warranty's first LF.
                    JoinCase{"A\r", "\nW", "A\r\nW"},
                    JoinCase{"", "", ""}));

TEST(JoinLicence, TextThatDoesNotFitStopsCleanAndSaysSo)
{
    char text[8];
    // "Agree\r\n" needs 8 bytes with the terminator: with 7 the line break is not split.
    EXPECT_FALSE(setup::joinLicenceText("Agree\n", "W", text, 7));
    EXPECT_STREQ(text, "Agree");

    EXPECT_TRUE(setup::joinLicenceText("Agree", "12", text, sizeof text));
    EXPECT_STREQ(text, "Agree12");
    EXPECT_FALSE(setup::joinLicenceText("Agree", "123", text, sizeof text));
    EXPECT_STREQ(text, "Agree12");
    EXPECT_FALSE(setup::joinLicenceText("A", "", text, 0));
}

std::string readFile(const std::string& name)
{
    std::ifstream in(std::string(VELOTUNE_LICENCE_DIR) + "/" + name, std::ios::binary);
    EXPECT_TRUE(in) << name;
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

TEST(ShippedLicence, FitsTheDialogAndShowsBothParts)
{
    const std::string agreement = readFile("agreement.txt");
    const std::string warranty = readFile("warranty.txt");
    std::vector<char> buffer(setup::licenceCapacity);
    ASSERT_TRUE(setup::joinLicenceText(agreement, warranty, buffer.data(), buffer.size()));
    const std::string shown = buffer.data();

    EXPECT_EQ(shown.rfind("VELOTUNE END-USER LICENCE AGREEMENT\r\n", 0), 0u);
    const auto grant = shown.find("Grant of licence.");
    const auto warrantyStart = shown.find("\r\n\r\nLIMITED WARRANTY\r\n");
    EXPECT_NE(grant, std::string::npos);
    EXPECT_NE(warrantyStart, std::string::npos);
    EXPECT_LT(grant, warrantyStart);
    // The dialog's buttons are named in the text exactly as they read.
    EXPECT_NE(shown.find("\"I agree\""), std::string::npos);
    EXPECT_NE(shown.find("\"I don't agree\""), std::string::npos);
    // 8-bit text for the ANSI edit control: plain ASCII, every line break CR LF.
    for (std::size_t i = 0; i < shown.size(); ++i) {
        const auto c = static_cast<unsigned char>(shown[i]);
        ASSERT_TRUE(c >= 0x20 ? c < 0x7f : c == '\r' || c == '\n') << "byte " << i;
        if (c == '\n') {
            ASSERT_TRUE(i > 0 && shown[i - 1] == '\r') << "byte " << i;
        }
    }
}

}  // namespace
