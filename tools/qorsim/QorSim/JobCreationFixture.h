#pragma once

namespace QorSim {

class CJobState;
class CNodeTree;

// Job-node types and classifications for the Create tool bar, replacing the
// tree's "sys.jobnodes" and "sys.job.classifications" and the lists
// "JobNodeTypeList" gives. Classifications (Index, Default): "Job" (0, "Job")
// with the one type "Job"; "Organizing" (2, "Group") with "Group" (1) and
// "Delay" (2); "Drawing" (5, "Circle") with "Line" (3), "Circle" (1) and
// "Rectangle" (2); "Transforming" (8, "Transform2D") with only "Transform2D";
// "IO" (30, "Comment") without types. "Comment" is in no classification and
// the default classification "Repeating" is missing.
void loadJobCreationFixture(CNodeTree& tree, CJobState& jobs);

} // namespace QorSim
