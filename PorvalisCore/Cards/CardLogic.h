#pragma once
#include <string_view>

#include "PorvalisCore/Cards/CardInput.h"
#include "PorvalisCore/Cards/CardView.h"

namespace porvalis {

// The one place that decides what a card says and which action its button offers. Pure: the same
// input gives the same view, apart from the language the texts are looked up in.
namespace CardLogic {

// `supportEmail` is passed on to the failure's texts.
CardView view(const CardInput& input, std::string_view supportEmail);

}  // namespace CardLogic
}  // namespace porvalis
