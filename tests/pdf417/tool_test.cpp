// The tool's pdf417 type: the image box it gives is the drawn symbol with
// its quiet zone, to the pixel, at any scale and orientation.
#include <gtest/gtest.h>

#include <string>

#include "platform/bounds.h"
#include "tools/symbol.h"

namespace {

TEST(ToolArea, IsTheDrawingWithItsQuietZone) {
  const SymbolType& type = Pdf417Types()[0];
  ASSERT_STREQ(type.name, "pdf417");
  // Scales in steps of 1/40: several of them (0.175, 0.225...) make a
  // product that single and double precision truncate differently.
  for (int step = 1; step <= 100; ++step)
    for (int orientation : {0, 1}) {
      const float scale = static_cast<float>(step) * 0.025f;
      SCOPED_TRACE(testing::Message() << "scale " << scale << " orientation " << orientation);
      Options o;
      o.scale = scale;
      o.orientation = orientation;
      std::string error;
      auto symbol = type.make(o, "Area check 0123456789", error);
      ASSERT_TRUE(symbol) << error;
      const Box area = symbol->Area();
      BoundsSurface bounds;
      {
        CDC dc(&bounds);
        symbol->Draw(&dc, 0, 0);
      }
      ASSERT_FALSE(bounds.Empty());
      const long long quiet = -area.x0;
      EXPECT_EQ(area.y0, -quiet);
      EXPECT_EQ(bounds.x0(), 0);
      EXPECT_EQ(bounds.y0(), 0);
      EXPECT_EQ(bounds.x1(), area.x1 - quiet);
      EXPECT_EQ(bounds.y1(), area.y1 - quiet);
    }
}

}  // namespace
