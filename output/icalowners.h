// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Owners for what libical hands out as plain pointers: a component, property or value not (yet)
// given to a parent, a parser, and a string that one of the *_r functions returned.

#include <libical/ical.h>

#include <memory>

namespace zyklotag::ical {

struct ComponentFree {
    void operator()(icalcomponent* component) const { icalcomponent_free(component); }
};
struct PropertyFree {
    void operator()(icalproperty* property) const { icalproperty_free(property); }
};
struct ValueFree {
    void operator()(icalvalue* value) const { icalvalue_free(value); }
};
struct ParserFree {
    void operator()(icalparser* parser) const { icalparser_free(parser); }
};
struct BufferFree {
    void operator()(char* text) const { icalmemory_free_buffer(text); }
};

using Component = std::unique_ptr<icalcomponent, ComponentFree>;
// A property that belongs to no component; icalcomponent_add_property takes over a released one.
using Property = std::unique_ptr<icalproperty, PropertyFree>;
// A value that belongs to no property.
using Value = std::unique_ptr<icalvalue, ValueFree>;
using Parser = std::unique_ptr<icalparser, ParserFree>;
using String = std::unique_ptr<char, BufferFree>;

} // namespace zyklotag::ical
