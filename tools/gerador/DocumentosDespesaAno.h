#pragma once
// What a generated commitment and its liquidation name as the windows ask for
// them: the sub-elements, the creditor of a payroll, the fiscal document or
// payroll group of a liquidation, and the appropriation's free balance.
#include "GeradorAno.h"
#include "ModeloAno.h"

#include "core/Currency.h"
#include "db/Database.h"

#include <QDate>
#include <QString>
#include <map>

namespace tavrin::gerador {

// The sub-element (TBSUBELEMENTO, as a new year ships it) a city books a
// commitment of `ndesp` under: for consumables (30) office supplies, food,
// fuel, cleaning, vehicle parts and, in health, medicines; for services of
// persons (36) and firms (39) the administrative support, electricity,
// communication, cleaning, upkeep of equipment and the others. Drawn from
// the commitment's number, so that it leaves the year's draw as it was; "001"
// for the other elements. Never the works' sub-elements (36.030, 39.044).
// The firm the generated restos of purchases are owed to: the year's first
// seller of materials or stationer (else its first firm), never the
// entity's own payroll.
const Credor& fornecedorDeMateriais(const ModeloAno& m);

// The employer's contributions (element 13) are booked by the regime they
// are owed to: the city's own pension fund ("008", RPPS of the active staff)
// or the general one ("002", INSS); the national sub-element is the same two
// digits.
QString subelementoDoEmpenho(const QString& ndesp, const QString& funcao, int nemp, bool regimeProprio = false);

// The SUBELEMENTO of a commitment of the nature :ndesp copied in SQL from a
// row of TBEMPENHO: the row's own when of the same element, else "001",
// which every element the year commits registers.
inline const QString kSqlSubelementoDoElemento =
    QStringLiteral("iif(substring(TBEMPENHO.NDESP from 5 for 2) = substring(cast(:ndesp as char(10)) from 5 for 2), "
                   "TBEMPENHO.SUBELEMENTO, '001')");

// The national sub-element (SUBELEMENTO_STN) a commitment or resto of
// `ndesp` carries, as the commitment window offers it: one of the nature's
// list (01 or 99 where the list has them, else its first by description; of
// element 91 one that asks for no consolidated debt when the list has one),
// "00" when the year lists none for the nature. `cache` keeps the answers of one run by nature.
// Of the consumables, services and employer's contributions (elements 30,
// 36, 39 and 13) the national sub-element of the same two digits as the
// commitment's `subelemento`, where the nature lists it (fuel is 01, vehicle
// upkeep 39, the INSS 02).
QString subelementoStnDoEmpenho(db::Database& banco, const QString& ndesp, std::map<QString, QString>* cache = nullptr,
                                const QString& subelemento = {});

// The personnel natures, whose commitment the commitment window owes to
// the session's own unit (creditor type 3).
bool naturezaDePessoal(const QString& ndesp);

// Whether the commitment window asks a commitment of `ndesp` for the
// competência its expense refers to (MMAAFOLHA): the personnel natures and
// the employer's contributions (element 13).
bool pedeCompetenciaReferencia(const QString& ndesp);

// The Paraíba entity's commitment of 100.000,00 or more of consumables,
// services, works or equipment (modality 90, elements 30, 36, 39, 51 and 52)
// names its procurement, but for the sub-elements the rule leaves out (021,
// 049, 050, 057, 089, 094). Without `subelemento`, whatever the sub-element.
inline const Currency kLimiteSemLicitacao = Currency::fromUnits(100000);
bool pedeLicitacao(const QString& ndesp, const QString& subelemento, Currency valor);

// The history of a commitment as its window takes a new one: `texto`
// followed, while it is shorter than the window's 100 characters, by the
// exercise and the city, cut to the column's 255.
QString historicoDoEmpenho(const QString& texto, int ano);

// The "Detalhe Fonte" a row of `fonte` carries, as the windows propose and
// accept it: "0000" for every fonte but the pension fund's (410 and 420),
// which takes the benefits of the executive's plan ("1111", up to 2019
// "0131"), or of the legislative's when its órgão is of PODER "1" ("1121",
// "0231"). The pension institute (PODER "8") pays the executive's plan.
QString detalheDaFonte(const QString& fonte, int ano, const QString& poder = QStringLiteral("8"));

// Whether a liquidation of `ndesp` and `subelemento` names a payroll group
// instead of an invoice, as the liquidation window asks.
bool liquidacaoDeFolha(const QString& ndesp, const QString& subelemento);

// The document a liquidation names as the liquidation window takes it: the
// payroll's (21) for a payroll group; for consumables and equipment (30, 52)
// an NF-e with its 44-digit key of the creditor's CNPJ (a person's, an
// NFA-e; sub-element 098 a receipt of type 03), services of firms (39) an
// NFS-e, of persons (36) an RPA, the others "OUTROS" (38). The invoice
// number has six digits, its series "1".
struct DocumentoFiscal {
    int tipo = 0;
    QString numero, serie, chave;
};
DocumentoFiscal documentoFiscal(const QString& ndesp, const QString& subelemento, const QString& credor, bool pj,
                                const QDate& data, int numero);
// `v` when the document has an invoice, null otherwise (the invoice columns).
inline db::Value notaOuNulo(const DocumentoFiscal& d, const db::Value& v)
{
    return d.numero.isEmpty() ? db::Value() : v;
}

// A payroll group (TBGRUPOFOLHA) of the managing unit `ug` that no
// liquidation of its órgãos uses in the competência `mmaa` (the liquidation
// window offers only those), registered when the unit has none free.
QString grupoFolhaLivre(db::Database& banco, db::Transaction& t, const QString& ug, const QString& mmaa,
                        ResumoGeracao& r);

// VL_SDFICHA of a commitment dated `data` as the commitment's save stores
// it: the appropriation's free balance (SaldoDotacao) in the commitment's
// competência, before the commitment, read inside `t`.
Currency saldoDaFicha(db::Database& banco, db::Transaction& t, const QString& orgao, const QString& funcao,
                      const QString& subfuncao, const QString& programa, const QString& acao, const QString& ndesp,
                      const QString& fonte, const QDate& data);

// A commitment's liquidation of one parcel, numbered after the table's last
// one (:nemp, :ano, :data, :valor, :orgao, :mmaa, :operador), with the document
// the liquidation window asks for: the commitment's payroll group, or its
// kind and the invoice of the commitment's creditor (numbered after the
// commitment, dated on the liquidation). The rows written.
int gravarLiquidacaoNova(db::Database& banco, db::Transaction& t, const db::Params& p, ResumoGeracao& r);

} // namespace tavrin::gerador
