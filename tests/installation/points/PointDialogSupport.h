#pragma once

#include "catalogues/CatalogueTestSupport.h"
#include "store/DbfTable.h"
#include "store/FieldDef.h"
#include "support/AppFolderFixture.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QStringList>
#include <QTest>

// The sheet tables of a protocol, made in a fresh application folder as the protocol's folder
// holds them.
inline FieldList sheetLayout(const QStringList& columns)
{
    FieldList fields;
    for (const QString& column : columns)
        fields.append(FieldDef::text(column, column == QLatin1String("_point")   ? 100
                                             : column == QLatin1String("_ocena") ? 50
                                                                                 : 20));
    return fields;
}

inline const QStringList insulationColumns{"_point", "_L1L2", "_L2L3", "_L1L3", "_L1N", "_L2N",  "_L3N",
                                           "_L1PE",  "_L2PE", "_L3PE", "_NPE",  "_ra",  "_uiso", "_ocena"};
inline const QStringList shockColumns{"_point", "_wyl", "_typ", "_In", "_Ia", "_Zs", "_Za", "_ocena"};
inline const QStringList rcdColumns{"_point", "_rcd", "_typ", "_In",       "_Ia",   "_Ta",
                                    "_Trcd",  "_Ud",  "_Rs",  "_kontrola", "_ocena"};
inline const QStringList earthingColumns{"_point", "_Rs", "_Kg", "_RsP", "_Ra", "_cont", "_ocena"};

class PointSheetTest : public AppFolderFixture
{
protected:
    // Creates and opens `file` in the application folder with the given columns.
    DbfTable& sheet(const QString& file, const FieldList& layout)
    {
        DbfTable::create(appDir(), file, layout);
        m_table.open(appDir(), file);
        return m_table;
    }
    void appendRow(const QStringList& columns, const QStringList& values)
    {
        m_table.writeRow(DbfTable::RowChange::Append, [&] {
            for (qsizetype i = 0; i < columns.size(); ++i)
                m_table.setText(columns[i], values.value(i));
        });
    }
    // The values of every visible row, read afresh from the file.
    QList<QStringList> rows(const QStringList& columns) const
    {
        DbfTable t;
        t.open(m_table.folder(), m_table.fileName());
        QList<QStringList> out;
        if (t.isEmpty())
            return out;
        for (t.first(); !t.eof(); t.next()) {
            QStringList row;
            for (const QString& column : columns)
                row << t.text(column);
            out << row;
        }
        return out;
    }

    DbfTable m_table;
};

// Moves the focus as a person does inside a shown dialog (the window must be active for focus
// changes to reach the inputs).
inline void activate(QWidget* window)
{
    window->activateWindow();
    QApplication::setActiveWindow(window);
    (void)QTest::qWaitForWindowActive(window);
}
inline void pressTab(QWidget* from = nullptr)
{
    QWidget* target = from ? from : QApplication::focusWidget();
    QTest::keyClick(target, Qt::Key_Tab);
}
inline void clickInto(QWidget* input)
{
    QTest::mouseClick(input, Qt::LeftButton, {}, QPoint(4, input->height() / 2));
}
// Picks an item of a list as the user does: the list shows it and reports it as `activated`
// (the list's key search would join quick picks into one search text).
inline void pick(QComboBox* list, const QString& item)
{
    const int index = list->findText(item, Qt::MatchExactly | Qt::MatchCaseSensitive);
    ASSERT_GE(index, 0) << item.toStdString();
    list->setCurrentIndex(index);
    Q_EMIT list->activated(index);
}
