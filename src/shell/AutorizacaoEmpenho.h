#pragma once
// The logic of TFrmCad_AutorEmpenho: the monthly commitment authorisations of
// ordinary resources (sources 001 and 090) of one managing unit, per órgão
// and expense group, against the year's revenue forecast of those sources.
//
//   AutorizacaoEmpenho a(BancoAno(), "201001", 2021);
//   a.abrir();                       // seeds the rows of a unit that has none
//   TotaisAutorizacao t = a.totais();
#include "core/Currency.h"
#include "db/Dataset.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace tavrin {

namespace db {
class Database;
}

inline const QString kMsgCamposObrigatoriosAutorizacao =
    QStringLiteral("Todos os campos são de preenchimento obrigatório.");
inline const QString kMsgConfirmaGravacaoAutorizacao = QStringLiteral("Confirma a Gravação deste Arquivo?");
inline const QString kMsgRegistroJaExiste = QStringLiteral("Você está tentando inserir um registro que já exite!");
inline const QString kMsgConfirmaExclusao = QStringLiteral("Confirma a exclusão ?");
inline const QString kMsgErroExclusao = QStringLiteral("Erro da exclusão deste registro!");

// The expense groups, as the "Nat. Despesa:" list shows them (after "Todas").
inline const QStringList kGruposDespesa = {
    QStringLiteral("31 - Pessoal e Encargos Sociais"), QStringLiteral("32 - Juros e Encargos da Dívida"),
    QStringLiteral("33 - Outras Despesas Correntes"),  QStringLiteral("44 - Investimentos"),
    QStringLiteral("45 - Inversões Financeiras"),      QStringLiteral("46 - Amortização da Dívida")};

struct TotaisAutorizacao {
    Currency total;
    Currency porGrupo[6]; // 31, 32, 33, 44, 45, 46
    Currency saldo;       // forecast - total, only without filters
    bool comSaldo = false;
    bool excedePrevisao = false; // the labels turn red
};

class AutorizacaoEmpenho {
public:
    AutorizacaoEmpenho(db::Database& banco, const QString& unidadeGestora, int ano);

    db::Dataset& autorizacoes() { return autorizacoes_; }
    Currency previsao() const { return previsao_; }
    // The unit's órgãos with ordinary-resource appropriations: code and "code - description".
    QList<QPair<QString, QString>> orgaos() const;

    // Computes the forecast, seeds the rows of a unit that has none and opens the list.
    void abrir();
    // Filters: an órgão code (empty: all) and an expense group ("31"; empty: all).
    void filtrar(const QString& orgao, const QString& grupo);
    TotaisAutorizacao totais() const;

    void incluir();
    void alterar();
    // Checks the row, asks, writes it; false when refused.
    bool gravar();
    void cancelar();
    bool excluir();

private:
    void recarregar();
    db::Params parametrosFiltro() const;
    QString condicaoFiltro() const;

    db::Database& banco_;
    QString ug_;
    int ano_;
    Currency previsao_;
    QString orgao_, grupo_;
    db::Dataset autorizacoes_;
};

} // namespace tavrin
