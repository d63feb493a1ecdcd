/*
 * Checks that OfferMaterialLine::compute stores the quantity without trailing zeros, works out
 * net, VAT and gross from the quantity exactly as typed, and refuses a quantity that is no number
 * with AppError.
 */
#include "commerce/rules/OfferLines.h"
#include "store/AppError.h"

#include <gtest/gtest.h>

// A material line of an offer: the quantity is kept and multiplied exactly as typed.
TEST(OfferMaterialLine, NetValueComesFromTheExactQuantity)
{
    const struct
    {
        const char *price, *quantity, *storedQuantity, *net, *vat, *gross;
    } cases[] = {{"10,00", "1,50", "1,5", "15,00", "3,45", "18,45"},
                 {"1000,00", "1,00005", "1,00005", "1000,05", "230,01", "1230,06"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.price) + " x " + c.quantity);
        // 1000,00 × 1,00005 = 1000,05; VAT at 23 % is 230,0115, shown as 230,01, and the gross is
        // 1000,05 + 230,01 = 1230,06.
        const OfferMaterialLine line = OfferMaterialLine::compute("MAG-1-MAG", "KABEL", "MB.", c.price, "23",
                                                                  QString::fromUtf8(c.quantity));
        EXPECT_EQ(line.quantity, c.storedQuantity);
        EXPECT_EQ(line.netValue, c.net);
        EXPECT_EQ(line.vat, c.vat);
        EXPECT_EQ(line.grossValue, c.gross);
    }
    EXPECT_THROW(OfferMaterialLine::compute("K", "N", "SZT.", "10,00", "23", "1,2,3"), AppError);
}
