#pragma once
// The merge of a person file into the records: the persons it stores a
// second.

namespace MergeBench {

void Register();

} // namespace MergeBench
