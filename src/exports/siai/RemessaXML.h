#pragma once
// The remittance XML files of the SIAI planning deliveries (plan, budget
// law, guidelines law and the additional-credit decrees): one envelope
// ("<remessa>" with the sending unit, the manager's CPF, the kind of
// delivery, the year, the creation date and the generating system), then
// the blocks of the body, each an ElementoRemessa tree written one element
// per line, its blanks from its depth and the file's LeiauteRemessa; CR LF
// after every line, ISO-8859-1 bytes. Values are XML-escaped; the file is
// written under a temporary name and appears only when complete.
//
//   RemessaXML r(pasta, "loa.xml", dados, TipoRemessa::Loa, kLeiauteLoa);  // FalhaArquivo
//   ElementoRemessa anexo(QStringLiteral("anexo01"));
//   anexo.valor(QStringLiteral("receitaTributaria"), centavosRemessa(valor));
//   r.escrever(anexo);
//   r.concluir();                                                          // "</remessa>"
#include "core/ArquivoTexto.h"
#include "core/Currency.h"
#include "exports/siai/ElementoRemessa.h"

#include <QDate>
#include <QString>

namespace tavrin {

enum class TipoRemessa {
    Ppa = 1,
    Ldo = 2,
    Loa = 3,
    CreditosSuplementares = 4,
    CreditosEspeciais = 5,
    CreditosExtraordinarios = 6
};

// What the envelope says of the run.
struct DadosRemessa {
    QString codigoUnidade; // "Código TCE/RN", as typed
    QString cpfGestor;     // CPF_GESTOR of the managing unit
    QString competencia;   // MMAAAA: the year of the envelope
    QString versaoSistema;
    QDate dataCriacao; // the day of the run
};

class RemessaXML {
public:
    RemessaXML(const QString& pasta, const QString& nomeArquivo, const DadosRemessa& dados, TipoRemessa tipo,
               LeiauteRemessa leiaute = {});

    // One block of the body, a child of "<remessa>", with all it holds.
    void escrever(const ElementoRemessa& bloco);
    // Closes the envelope and puts the file in place.
    void concluir();

    // A value between tags: markup characters and line breaks escaped.
    static QString valor(const QString& texto);

private:
    void linha(const QString& texto);
    // `passoPai`: the blanks beyond `recuoPai` of an element without a step of its own.
    void escrever(const ElementoRemessa& e, int recuoPai, int passoPai);
    const PassoRemessa* passo(const QString& elemento) const;

    ArquivoTexto arquivo_;
    LeiauteRemessa leiaute_;
};

// Amount formats of these files, never the process's locale:
// the cents of "#,##0.00" as digits alone (no sign, at least three digits);
QString centavosRemessa(const Currency& valor);
// "###000": whole units half away from zero, at least three digits, the sign
// before a negative value;
QString inteiroRemessa(const Currency& valor);
// "###0.00": two decimals after a point.
QString decimalRemessa(const Currency& valor);

} // namespace tavrin
