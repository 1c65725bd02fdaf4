#pragma once
// A date edit: typed "dd/mm/aaaa" in the date mask (kMascaraData). What is
// typed is never dropped: a text that is no date (31/02/2021, 00/00/0000, a
// month left blank) stays as typed, in red, and leaving the edit for another
// field warns naming the field and the text, and puts the cursor back; a
// save asking for the date (dataConferida) is refused naming the field. An
// edit left blank holds no date and says nothing.
//
//   EditData inicio;  inicio.definirData(QDate(2021, 3, 15));
//   d.DTINICIO = inicio.dataConferida();   // "31/02/2021" stops the save there
#include "kit/forms/EditMascara.h"

#include <QColor>
#include <QDate>

namespace tavrin {

class EditData : public EditMascara {
    Q_OBJECT
public:
    explicit EditData(QWidget* parent = nullptr);

    // The date typed; invalid when the edit is blank or holds no date.
    QDate data() const;
    // Blank, or a date.
    bool legivel() const;
    // The date for a save: invalid when blank; throws RecusaDeCampo
    // (kit/forms/CampoRecusado.h) naming the field when the text is no date.
    QDate dataConferida() const;
    void definirData(const QDate& data);

private:
    void conferirAoSair();
    void marcar();
    bool marcado_ = false;
    QColor corDoTexto_;
};

// Before a save: the first date, money or text edit under `pagina` (in the
// order they were made) whose text cannot be taken refuses the save
// (RecusaDeCampo naming the field).
void conferirCampos(const QWidget* pagina);

} // namespace tavrin
