// What the processor offers the pixel loops, and the switch that makes them use their portable
// forms everywhere (tests check both forms give the same pixels).
#pragma once

namespace pf::detail {

bool HasAvx2();
// Whether the pixel loops use their AVX2 forms: the processor has AVX2 and the portable forms
// are not forced.
bool UseAvx2();
void ForcePortableKernels(bool force);

}  // namespace pf::detail
