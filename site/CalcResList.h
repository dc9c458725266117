// The registered calculation results of a site and what goes with them: the results computed in the
// open calculation dialog but not yet registered, the safety sections, the result a pending print
// request refers to, and the print items of the specified-slip report (not part of a site). Used on
// the user-interface thread only.
#pragma once

#include "CalcResArray.h"
#include "DvkTypes.h"
#include "SaftyDanmen.h"
#include "Site.h"

#include <QtCore/QString>

class CArchive;
class CCase;
class CConditionList;

constexpr int kStabPrintItemCount = 12;
// First document version whose result-list block carries the safety sections.
constexpr int kSafetySectionVersion = 370;

// Print items of the specified-slip report (0 off, non-zero on): 0 summary, 1 conditions, 2 back
// calculation, 3 Fs and Pr, 4 effective resisting force, 5 comparison table, 6 coordinates and
// borings, 7 loads, strata and specified strengths, 8 slice table, 9 slice detail / load table,
// 10 slice coordinates, 11 case name on every page. Items 0-4 start on; not saved anywhere.
extern int g_nStabPrintItem[kStabPrintItemCount];

// A copy of the case with its current result values joins the site's temporary list.
int AddCalcResTemp(CSite& site, CCase* pCase, CConditionList* list);
// Registers the temporary results (an equal result is replaced, others appended); clearTemp empties
// the temporary list afterwards.
void MergeCalcResTemp(CSite& site, CConditionList* list, BOOL clearTemp);
int GetCalcResSize(const CSite& site);
// No range check: callers stay inside 0 .. size-1 (null outside, from the array).
CCase* GetCalcResAt(const CSite& site, int index);
// Result-list block of the site file: the registered results, then from document version 370 on the
// safety sections. Reading reads both aside and takes them over only when the whole block was read
// (a damaged block raises CArchiveException and changes nothing); a version below 370 leaves no
// safety sections. The results read are bound to list (the condition list of the site being read).
void SerializeCalcRes(CArchive& ar, CSite& site, CConditionList* list = nullptr);
// Every registered result converted towards the unit system now set.
void ConvertCalcResSiUnit(CSite& site);
void ChangeCalcResCasename(CSite& site, const QString& oldName, const QString& newName);
void DeleteCalcResCase(CSite& site, const QString& name);
// Keeps the per-shape states of the results aligned after shape `index` of `kind` was deleted;
// results whose state array is shorter stay as they are.
void RemoveCalcResShapeIndex(CSite& site, int kind, int index);
void AdjustCalcResDatasize(CSite& site, CConditionList* list);
// The flag of print item 0..11; 0 for any other number.
int GetStabPrintItem(int item);
// The result that site.nCurCalcRes refers to, null when it is out of range.
CCase* GetCurrentCalcRes(const CSite& site);
