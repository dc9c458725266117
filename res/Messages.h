// Window messages and private commands between the program's windows. Values are WM_USER-based
// numbers; every message is sent synchronously (SendMessage) unless its sender says posted.
// Parameters that carry objects are pointers to objects of this process (never handles from outside).
#pragma once

#include "DvkTypes.h"

// To the main frame.
constexpr UINT UWM_ADD_CASE_COPY = WM_USER + 0x0A;     // wParam QString* name -> CCase*
constexpr UINT UWM_END_ARC_EDIT = WM_USER + 0x0B;      // -> 0
constexpr UINT UWM_ADJUST_CASES = WM_USER + 0x0C;      // -> 0
constexpr UINT UWM_REFRESH_TREES = WM_USER + 0x0D;     // -> 0
constexpr UINT UWM_ACTIVATE_CASE = WM_USER + 0x0E;     // wParam QString* name -> CDVKwinView* or 0
constexpr UINT UWM_INPUT_POINT = WM_USER + 0x10;       // wParam CDPoint* -> -1 for none, else 0
constexpr UINT UWM_SET_EDITABLE = WM_USER + 0x11;      // wParam kind 0-5, lParam index or -1
constexpr UINT UWM_HIDE_SHAPE = WM_USER + 0x12;        // wParam kind, lParam index
constexpr UINT UWM_SHOW_SHAPE = WM_USER + 0x13;        // wParam kind, lParam index
constexpr UINT UWM_ACTIVATE_SHAPE = WM_USER + 0x14;    // wParam kind, lParam index
constexpr UINT UWM_DEACTIVATE_SHAPE = WM_USER + 0x15;  // wParam kind, lParam index
constexpr UINT UWM_CASE_ACTIVATED = WM_USER + 0x16;    // wParam worksheet index, lParam 1 from the case frame
constexpr UINT UWM_ARCSET_ACTIVATE = WM_USER + 0x17;   // wParam setting kind 0-3, lParam index
constexpr UINT UWM_ARCSET_DEACTIVATE = WM_USER + 0x18; // wParam setting kind 0-3, lParam index
constexpr UINT UWM_ADD_ARCSET = WM_USER + 0x19;        // wParam kind, lParam method -> new setting or -1
constexpr UINT UWM_SELECT_WORKSPACE_TAB = WM_USER + 0x1A; // wParam 0 composition, 1 repeated arcs
constexpr UINT UWM_DELETE_SHAPE = WM_USER + 0x1B;         // wParam kind, lParam index -> 1 deleted
constexpr UINT UWM_DELETE_POINT = WM_USER + 0x1C;         // -> -1
constexpr UINT UWM_GET_DOC_VERSION = WM_USER + 0x1D;      // -> version of the file being read
constexpr UINT UWM_GET_CUR_VERSION = WM_USER + 0x1E;      // -> current site-file version
constexpr UINT UWM_EDITABLE_CHANGED = WM_USER + 0x1F;     // wParam kind, lParam index or -1
constexpr UINT UWM_SHAPE_RENAMED = WM_USER + 0x20;        // wParam kind, lParam index
constexpr UINT UWM_SELECT_PANE_ROW = WM_USER + 0x21;      // wParam pane, lParam row
constexpr UINT UWM_SHOW_ALL_BORINGS = WM_USER + 0x22;     // -> 0
constexpr UINT UWM_SET_MODIFIED = WM_USER + 0x23;         // wParam 0 or 1
constexpr UINT UWM_ENABLE_REDRAW = WM_USER + 0x24;        // wParam 0 or 1
constexpr UINT UWM_GET_CASE_LIST = WM_USER + 0x25;        // wParam std::vector<CCase*>*
constexpr UINT UWM_GET_CASE_NAMES = WM_USER + 0x34;       // wParam QStringList* -> its size
constexpr UINT UWM_GET_STATUS_BAR = WM_USER + 0x35;       // -> QStatusBar*
constexpr UINT UWM_ADD_CASE_COPY_SLIP = WM_USER + 0x39;   // wParam QString* name, lParam slip index -> CCase*
constexpr UINT UWM_SET_TAISAKU_MODE = WM_USER + 0x3A;     // wParam method index, lParam display flag
constexpr UINT UWM_CLOSE_TAISAKU_DIALOGS = WM_USER + 0x3E; // -> 0

// To the section view of a case.
constexpr UINT UWM_STRATUM_SETTINGS = WM_USER + 0x36;
constexpr UINT UWM_DELETE_PROJECT_KIRIDO = WM_USER + 0x37;
constexpr UINT UWM_DELETE_PROJECT_MORIDO = WM_USER + 0x38;
constexpr UINT UWM_VIEW_NOOP = WM_USER + 0x3C;
constexpr UINT UWM_CAD_EXPORT = WM_USER + 0x3D;
constexpr UINT UWM_SELECT_BUNKEN = WM_USER + 0x3F;
constexpr UINT UWM_PRINT_ANC_RESULT = WM_USER + 0x44;
constexpr UINT UWM_WEAKSOIL_CLOSED = WM_USER + 0x4B;
constexpr UINT UWM_PRINT_REQUEST = WM_USER + 0x63;

// Between other windows.
constexpr UINT UWM_WEAKSTRATUM_CLOSED = WM_USER + 0x4C;
constexpr UINT UWM_TAB_SELECTED = 0x7E8;

// Private commands (WM_COMMAND with lParam 0; no menu entry).
constexpr UINT ID_INPUT_CHANGED = 1039;
constexpr UINT ID_PRINT_INPUT_COORDS = 33018;
constexpr UINT ID_OPEN_INPUT_SCREEN = 33020;
constexpr UINT ID_PRINT_FRAME_LOAD = 33022;

// Site-file version that this program writes.
constexpr int DVK_CURRENT_DOC_VERSION = 452;
