// CWordTansui: the impounded-water chapter of the Word reports: title, conditions, the rising and
// falling tables, the graphs and the section, of the works' ponding data (print kind 7) or of the
// ponding arc of the repeated-arc search (print kind 11).
#pragma once

#include "WordWriter.h"

class CWordTansui : public CWordWriter {
public:
    using CWordWriter::CWordWriter;

    // The chapter of the works' ponding data.
    void WordAutoTansuiReport();
    void WordAutoTansuiJouken();
    void WordAutoTansuiJoukenFields();
    void WordAutoTansuiKekka();
    void WordAutoTansuiTable(bool falling);
    // The same chapter of the ponding arc (the job's m_pWordTansuiArc): its levels' extremes, two
    // residual lines.
    void WordTansuiArc();
    // Returns the page line counter at its end.
    int WordTansuiArcJouken();
    void WordTansuiArcJoukenFields();
    void WordTansuiArcKekka();
    void WordTansuiArcTable(bool falling);
};
