// The parameter lists of later exports that name what they set: a border
// by its sides (<BR:TP:0.02,0.03,BT:0.02,0.03,FC:0,0,128>), indents by
// theirs (<IN:LF:0.5,FI:-0.25>), an object by its type, with its border and
// shade attached (<OB:FO:"Pump curve",3,0;BR:AL:0.01,0.03>); and the zoom
// flag of an object link, which stands last whatever comes before it.
#pragma once

#include <string_view>

#include "markwell/element_stack.h"

namespace markwell {

// Places the parameter list collected whole in the pending value, quotes
// and separators as they stood, in the attributes that name its parts, for
// the BR, IN, OB, TA or CE element on top. A sub-code after a comma belongs
// to the one before it where that one takes it (the colour of a border's
// side); after a semicolon it is an item of its own. What finds no attribute, a
// second instance of a side among them, is kept as it stands in the
// element's last attribute: nothing is lost.
void place_sub_codes(ElementStack& stack);

// An object link's "ZM", given after its name, its class or its infobase,
// is the zoom flag of the last place, not a class or an infobase.
void place_zoom_flag(ElementType& object_link);

}  // namespace markwell
