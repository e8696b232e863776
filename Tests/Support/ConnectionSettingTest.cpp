/*
 * Checks how the status of a connection setting decides which values it takes. A processed setting
 * holds a single value, while an optional one grows with non-null inserts. Label and values are
 * read back through getters, also from copied and assigned settings.
 */
#include "Support/ConnectionSetting.h"

#include <gtest/gtest.h>

using namespace Varav::Support;

namespace {

TEST(ConnectionSettingTest, StatusPredicates)
{
    ConnectionSetting setting;
    EXPECT_TRUE(setting.IsOptional());
    EXPECT_EQ(CONN_SETTING_OPTIONAL, setting.GetStatus());
    setting.SetStatus(CONN_SETTING_REQUIRED);
    EXPECT_TRUE(setting.IsRequired());
    EXPECT_FALSE(setting.IsOptional());
    EXPECT_TRUE(ConnectionSetting(CONN_SETTING_PROCESSED).IsProcessed());
}

TEST(ConnectionSettingTest, LabelStartsNullAndCopies)
{
    ConnectionSetting setting;
    // Filled with "x" first, so a null result shows that GetLabel overwrote its output argument.
    varav_wstring label("x");
    setting.GetLabel(label);
    EXPECT_TRUE(label.IsNull());
    setting.SetLabel(varav_wstring("Host"));
    ConnectionSetting copy(setting);
    copy.GetLabel(label);
    EXPECT_TRUE(label == varav_wstring("Host"));
}

TEST(ConnectionSettingTest, ProcessedSettingHoldsOneValue)
{
    ConnectionSetting setting(CONN_SETTING_PROCESSED);
    setting.InsertValue(Variant("a"));
    setting.InsertValue(Variant("b"));
    ASSERT_EQ(1u, setting.GetValues().size());
    EXPECT_EQ("a", setting.GetValues()[0].GetStringValue());

    // Two values are too many for a processed setting, so the whole list is refused and "a" stays;
    // the single "e" below does replace it.
    setting.SetValues({Variant("c"), Variant("d")});
    ASSERT_EQ(1u, setting.GetValues().size());
    EXPECT_EQ("a", setting.GetValues()[0].GetStringValue());

    setting.SetValues({Variant("e")});
    ASSERT_EQ(1u, setting.GetValues().size());
    EXPECT_EQ("e", setting.GetValues()[0].GetStringValue());
}

TEST(ConnectionSettingTest, OptionalSettingAppendsAndRefusesNull)
{
    ConnectionSetting setting;
    setting.InsertValue(Variant("a"));
    setting.InsertValue(Variant());
    setting.InsertValue(Variant(int32_t(2)));
    ASSERT_EQ(2u, setting.GetValues().size());

    setting.SetValues({Variant("x"), Variant()});
    EXPECT_EQ(2u, setting.GetValues().size());
    // An empty list does not clear the setting; the two values stay.
    setting.SetValues({});
    EXPECT_EQ(2u, setting.GetValues().size());
    // An accepted list replaces the old values: three remain, not two plus three.
    setting.SetValues({Variant("x"), Variant("y"), Variant("z")});
    EXPECT_EQ(3u, setting.GetValues().size());

    ConnectionSetting assigned;
    assigned = setting;
    EXPECT_EQ(3u, assigned.GetValues().size());
}

} // namespace
