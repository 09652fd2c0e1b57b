#pragma once

// Describes the published properties of the group bar and its groups for
// form descriptions. Runs once; later calls do nothing.
void DescribeOutBarClasses();
