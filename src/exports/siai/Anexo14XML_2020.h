#pragma once
// SIAI annex 14 of the 2020 edition: two XML files in place of the A14_ text
// annex. The first lists the creditors register and, for the working unit
// and the date range, every commitment, annulment, liquidation (with its
// invoice), payment, retention and the reversal of each, with the restos a
// pagar movements when asked; the second, the budget programs and the
// program instruments the commitments point to. Both are built whole in
// memory and then written under temporary names and put in place together,
// so a failure leaves neither file (and older files of the same names as
// they were).
//
//   ParametrosAnexo14XML p = parametrosAnexo14XML(valores);
//   ArquivosAnexo14XML a = GerarSIAI_Anexo14_XML_2020(banco, p);   // FalhaArquivo
#include "core/Currency.h"
#include "db/Database.h"
#include "exports/siai/ValoresSiai.h"

#include <QDate>
#include <QString>
#include <cstdint>
#include <optional>

#include <pugixml.hpp>

namespace tavrin {

struct ParametrosAnexo14XML {
    QString pasta;
    QString unidade;        // the front form's "Código TCE/RN", P038: the court's code of the files
    QDate inicio, fim;      // the range, inside the competência's month
    bool restos = false;    // the restos a pagar movements too
    QString competencia;    // MMAAAA
    QString versaoSistema;  // of the SistemaGerador element
    QString unidadeGestora; // the working context's: its organs' movements, ordering organs and manager's CPF
    QDate hoje;             // of the liquidation deadline
};

ParametrosAnexo14XML parametrosAnexo14XML(const ValoresSiai& v);

// The court's jurisdictional code of the unit code (P038 372, C038 55, F038
// 712, A038 1047); none for any other.
std::optional<QString> codigoJurisdicionadoSiai(const QString& unidade);
// %1 the unit code.
inline const QString kMsgUnidadeSemJurisdicionado =
    QStringLiteral("O Código TCE/RN \"%1\" não tem código de unidade jurisdicionada no SIAI "
                   "(P038, C038, F038 ou A038). Nenhum arquivo foi gerado.");
// %1 the organ: an ordering organ whose own CPF is blank.
inline const QString kMsgOrdenadorSemCpf =
    QStringLiteral("O órgão %1 é ordenador da despesa e não tem CPF: informe o \"C.P.F. do Responsável\" em "
                   "Tabelas → Tabelas → \"Poder e Unidade Orçamentária\". Nenhum arquivo foi gerado.");
// %1 the organ: not an ordering organ, and the manager's CPF that stands in
// for its officer is blank.
inline const QString kMsgGestorSemCpfOrdenador =
    QStringLiteral("O órgão %1 não é ordenador da despesa e o CPF do gestor, que o arquivo informa em seu lugar, "
                   "não está informado em Tabelas → \"Informações da Unidade Gestora\". Nenhum arquivo foi gerado.");
// %1 the creditors, one "code - name" a line.
inline const QString kMsgCredoresInvalidos =
    QStringLiteral("Credores com CPF/CNPJ inválido (corrija o cadastro e gere novamente):\r%1");
// %1 the commitment, %2 the stored type.
inline const QString kMsgTipoEmpenhoInvalido =
    QStringLiteral("O empenho %1 tem o tipo de empenho \"%2\", que não é um número. Nenhum arquivo foi gerado.");

// The value forms of the annex.
QString dataXmlSiai(const QDate& data);   // yyyy-MM-dd; 1899-12-30 without a date
QString chaveXmlSiai(std::int64_t chave); // seven digits
QString documentoCredorXmlSiai(const QString& documento, const QString& tipoCredor); // CPF part for type 1
QString numeroNotaFiscalXmlSiai(const QString& numero);    // the nine before the last character, or the integer
QString serieNotaFiscalXmlSiai(const QString& serie);      // the three before the last character, or the integer
QString modalidadeLicitacaoXml2020(const QString& tpLici); // "42" when not a modality
// "1", "3", "2" for 1, 2, 3; empty for another number; none when not a number.
std::optional<QString> tipoEmpenhoXml2020(const QString& tpEmpenho);
QString tipoInstrumentoProgramaXml(const QString& tipoAcao); // P 1, A 2, E 3, else 2
// Whole days between `hoje` and 31 December of `ano`, unsigned; 1 when 0.
int prazoMaximoLiquidacaoSiai(int ano, const QDate& hoje);

struct ArquivosAnexo14XML {
    QString anexo14;        // 55_062020_Anexo14.xml
    QString complementares; // 55_062020_Anexo14DadosComplementares.xml
};
// The two files' full names; FalhaArquivo naming the unit code outside the table.
ArquivosAnexo14XML arquivosAnexo14XML(const ParametrosAnexo14XML& p);

// The documents alone (FalhaArquivo for an invalid creditor or commitment type).
void montarAnexo14XML(db::Database& banco, const ParametrosAnexo14XML& p, pugi::xml_document& doc);
void montarDadosComplementaresXML(db::Database& banco, const ParametrosAnexo14XML& p, pugi::xml_document& doc);

// Both files, or neither.
ArquivosAnexo14XML GerarSIAI_Anexo14_XML_2020(db::Database& banco, const ParametrosAnexo14XML& p);
// The box's generator: the folder from the values, `arquivo` unused.
void geradorAnexo14XML_2020(db::Database& banco, const ValoresSiai& v, const QString& arquivo);
// What would stop the two files halfway, said before a run writes its first
// annex: a unit code without a jurisdictional code (kMsgUnidadeSemJurisdicionado)
// or an organ the files name without the CPF of its officer: an ordering
// organ's own (kMsgOrdenadorSemCpf), the manager's for any other
// (kMsgGestorSemCpfOrdenador); nothing when neither.
std::optional<QString> conferirAnexo14XML(db::Database& banco, const ParametrosAnexo14XML& p);
// The same for the box, from the run's values.
std::optional<QString> conferenciaAnexo14XML_2020(db::Database& banco, const ValoresSiai& v);

} // namespace tavrin
