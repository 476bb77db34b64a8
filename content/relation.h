#pragma once

// What became of a code of the previous revision (13th, 2013) in the current one. The generator
// computes it at build time and the program reads it back, so both sides share this one type.

namespace jsic {

enum class Relation : unsigned char {
    Same,    // the same code and name (commas and widths folded)
    Renamed, // the same code under a name that still shares its main words
    Reused,  // the same code for what looks like another industry
    Gone,    // the code names no current item
};

} // namespace jsic
