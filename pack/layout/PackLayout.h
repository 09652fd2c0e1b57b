#pragma once

#include "platform/base/Component.h"

#include <functional>
#include <string>
#include <vector>

class TZvOutBarGroup;

// The arrangement a user gives the pack's controls, kept apart from the
// form description so a program can carry it from one run to the next.
// Everything is found by name among the components `root` owns:
//
//   - a group bar (or out bar): its open group and its groups in order with
//     their captions; a group's icon list with its view style and items
//     (caption, image, command, parameters, in order). Groups an out bar
//     was given at run time have no name and are made anew;
//   - a splitter panel that is a pane: whether it shows and, when it is
//     docked to a side, its size;
//   - a header panel linked to an out header: docked in its place or not.
//
// The text is a form description:
//
//   object Layout: TZvPackLayout
//     Format = 1
//     object ZvOutBar1: TZvOutBar
//       ActiveGroupIndex = 1
//       Groups = <
//         item
//           Name = 'ZvOutBarGroup1'
//           Caption = 'Other'
//           ViewStyle = vsSmallIcon
//           Items = <
//             item
//               Caption = 'Mail'
//               ImageIndex = 5
//               Command = 'mail'
//             end>
//         end
//         item
//           Caption = 'Mine'
//           ViewStyle = vsIcon
//           Items = <>
//         end>
//     end
//     object OutlookBarPanel: TZvSplitterPanel
//       Visible = False
//       Size = 106
//     end
//     object hpFolderList: TZvHeaderPanel
//       Docked = False
//     end
//   end

// The layout of every pack control `root` owns.
std::string SaveLayout(TComponent* root);

// A group an out bar was given again by RestoreLayout, for the program to
// set up as it sets up a group its user adds.
using TLayoutGroupCreatedEvent = std::function<void(TZvOutBarGroup* group)>;

// Applies a saved layout to the controls `root` owns. Text that is not a
// saved layout of this format (damaged, foreign, older or newer) raises
// one Exception saying so, and nothing is changed. Otherwise every entry
// that still fits is applied; each one that does not (a component that is
// gone or of another class, an unknown property, a value out of range) is
// left out and described in one message of the returned list. An Exception
// raised while an entry is applied (by a handler, say) ends that entry
// where it was, with one such message, and the other entries still come.
//
// An out bar ends with the groups of the layout: named groups are matched,
// unnamed ones made anew, and groups the layout does not list are deleted,
// as its user deleted them. Other group bars only reorder, rename and open
// their pages. Panes change without sliding.
std::vector<std::string> RestoreLayout(TComponent* root, const std::string& text,
                                       const TLayoutGroupCreatedEvent& groupCreated = {});
