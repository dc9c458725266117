// CSheetrix: the object interface to the Excel report writer. It owns the report handle, groups the
// writer's functions into sub-objects (start, output, page, option, printer, cell) whose properties
// forward to them once bound, and turns the writer's callbacks into virtual notifications.
// Properties put before Create do nothing.
#pragma once

#include <QtCore/QString>

class QWidget;

// A text property: putting it calls the bound setter with the context (the report handle).
class CXlsxTextProp {
public:
    using Setter = long (*)(long handle, const char* value);
    void Bind(Setter setter, long context) {
        m_set = setter;
        m_context = context;
    }
    const QString& operator=(const QString& value) {
        if (m_set)
            m_set(m_context, value.toUtf8().constData());
        return value;
    }

private:
    Setter m_set = nullptr;
    long m_context = 0;
};

// The value of the selected cell; putting a text calls the writer's text setter.
class CXlsxValue : public CXlsxTextProp {
public:
    using CXlsxTextProp::operator=;
};

class CXlsxBaseT {
public:
    virtual ~CXlsxBaseT() = default;
    virtual void Attach(long handle) { m_handle = handle; }
    long Handle() const { return m_handle; }

protected:
    long m_handle = 0;
};

class CXlsxStart : public CXlsxBaseT {
public:
    long StartFile();
};

class CXlsxPage : public CXlsxBaseT {
public:
    long PageBegin(const QString& sheet, const QString& pages);
    long PageEnd();
};

class CXlsxOption : public CXlsxBaseT {
public:
    void Attach(long handle) override;
    long SetPrinter(long ask, long reserved);
    CXlsxTextProp ViewCaption;
};

class CXlsxOut : public CXlsxBaseT {
public:
    long DoPrint(const QString& documentName, long from, long to);
    long PreView(long x, long y, long cx, long cy);
};

class CXlsxPrinter : public CXlsxBaseT {};

class CXlsxCell : public CXlsxBaseT {
public:
    void Attach(long handle) override;
    CXlsxValue value;
};

class CSheetrix {
public:
    CSheetrix() = default;
    virtual ~CSheetrix();
    CSheetrix(const CSheetrix&) = delete;
    CSheetrix& operator=(const CSheetrix&) = delete;

    // Drops a former handle, creates a new one and binds the sub-objects and callbacks to it.
    long Create(QWidget* owner);
    // Only when there is a handle; the handle becomes 0. Safe to call any number of times.
    void Release();
    long Handle() const { return m_handle; }
    // Selects the cell whose text is the keyword, moved by the offsets, for the next value.
    CXlsxCell& Cell(const QString& keyword, long columnOffset, long rowOffset);

    virtual void OnError(long error) {}
    virtual void OnProgress(long a, long b, long c, long d) {}

    CXlsxTextProp FileName;
    CXlsxStart start;
    CXlsxOut output;
    CXlsxPage page;
    CXlsxOption option;
    CXlsxPrinter printer;
    CXlsxCell cell;

private:
    long m_handle = 0;
};
