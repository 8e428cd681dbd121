#pragma once

// Whether the file open on descriptor ends as a whole PDF does: "startxref", an offset at which
// "xref" stands, and "%%EOF". Bytes lost anywhere before the end move what stands at the offset,
// so a write that failed half-way (a full disk) and went on is found as well as one cut short.
bool isCompletePdf(int descriptor);
