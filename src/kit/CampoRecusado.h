#pragma once
// The generic refusal of a save ("Informações Inválidas para Gravação!")
// names the first field at fault, in the order the window shows its fields:
// the refusal's own text, then the field's caption as the window shows it
// (without the mark of a required field). The window moves the cursor to
// that field (kit/forms/CampoRecusado.h).
//
//   msgCampoRecusado("Histórico*") == "Informações Inválidas para Gravação!\nCampo: Histórico"
#include "core/Mensagens.h"

#include <QString>

namespace tavrin {

// A money field whose text is no amount ("5000,000,00"): the text as typed
// and the form the edit takes, before the field's name.
inline const QString kMsgValorIlegivel = QStringLiteral("Valor inválido: \"%1\". Digite o valor como 1.234,56.");
// A text longer than its field holds: its characters and the field's.
inline const QString kMsgTextoAlemDoCampo =
    QStringLiteral("Texto com %1 caracteres: o campo guarda no máximo %2. Encurte o texto.");
// A date field whose text is no date (31/02/2021, 00/00/0000, a part left
// blank): the text as typed.
inline const QString kMsgDataDigitadaInvalida =
    QStringLiteral("Data inválida: \"%1\". Digite uma data que exista, como dd/mm/aaaa.");

// A caption as the message names it: no required mark, no colon, no
// surrounding blanks ("Nº do Empenho*" gives "Nº do Empenho").
QString rotuloDoCampo(const QString& legenda);
// `texto` naming the field of caption `legenda`; `texto` alone without a caption.
QString msgCampoRecusado(const QString& legenda, const QString& texto = kMsgInformacoesInvalidas);

} // namespace tavrin
