#pragma once
// The conference list of the reallocations of a competência: grouped by
// letter and órgão, then by action; each line's funcional programática, its
// kind, letter, date and the value under "Crédito Recebido" ('S') or
// "Crédito Cedido" ('A'), with totals per action, per órgão and in all.
//
//   TQr_Emi_Rel_Remanejamento rel(titulo, "COMPETÊNCIA: 012021");
//   rel.setRows(consultaRelRemanejamento(banco, "012021", entreElementos));
#include "report/PageFrame.h"
#include "report/RowSource.h"

#include <memory>

namespace tavrin {

namespace db {
class Database;
}

inline const QString kTituloRelRemanejamento = QStringLiteral("CONFERÊNIA DE TRANSFEÊNCIA DE RECURSOS ORÇAMENTÁRIOS");
inline const QString kTituloRelTransferencia = QStringLiteral("CONFERÊNIA DE TRANSFERÊNCIA DE RECURSOS ORÇAMENTÁRIOS");

// The lines of one kind in the competência with DESCR (órgão) and DESCR_1 (ação).
std::shared_ptr<report::MemoryRowSource> consultaRelRemanejamento(db::Database& banco, const QString& competencia,
                                                                  bool entreElementos);
// The lines of one letter, for the official letter.
std::shared_ptr<report::MemoryRowSource> consultaOficio(db::Database& banco, const QString& oficio);

// The managing unit's name (RAZSOC) and manager (PREFEITO) from tbEmpresa.
std::pair<QString, QString> unidadeEGestor(db::Database& banco, const QString& unidade);

class TQr_Emi_Rel_Remanejamento : public report::FramedReport {
public:
    TQr_Emi_Rel_Remanejamento(const QString& titulo, const QString& subtitulo);

protected:
    void reportStart() override;

private:
    Currency recebido_[3], cedido_[3]; // ação, órgão, all
};

// The official letter of one letter number: "Ofício Nº: " NNNN/AAAA, its
// date, each line as annulment or supplementation, totals, and the managing
// unit's name and manager.
class TQrEmi_Oficio : public report::FramedReport {
public:
    TQrEmi_Oficio(const QString& unidade, const QString& gestor);

protected:
    void reportStart() override;

private:
    Currency anulado_, suplementado_;
};

} // namespace tavrin
