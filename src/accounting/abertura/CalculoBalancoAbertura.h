#pragma once
// The computation of the opening balance sheet, shared by its two files:
// reports 198 and 199 (BalancoAbertura.cpp) and the printed rows of report 0
// (LinhasBalancoAbertura.cpp). Internal to this folder.
#include "accounting/abertura/BalancoAbertura.h"
#include "db/Database.h"

#include <QMap>
#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

namespace tavrin::abertura {

// The balance by the account's nature: "D" debits less credits, any other
// credits less debits.
Currency saldoPorNatureza(Currency debitos, Currency creditos, const QString& natureza);

// A row of report 198 of the journal.
struct Saldo198 {
    QString conta, unidade, natureza, descricao;
    Currency debitos, creditos;
};

// A row of report 199 that report 0 reads (analytic, or synthetic of level 2, 3, 4 or 9).
struct Saldo199 {
    QString conta, tipo, descricao;
    int sequencia = 0, nivel = 9;
    Currency valor;
};

class Calculo {
public:
    Calculo(db::Database& banco, db::Transaction& t, const ParametrosBalancoAbertura& p);

    CalculoBalancoAbertura executar();

private:
    void passo(const QString& nome) const;

    struct Linha {
        int relatorio = 0, sequencia = 0;
        QString tipo;
        db::Value sit, referencia1, referencia2, desc1, unidade, nivel, valor01, valor02, referencia3;
    };
    void inserir(const Linha& l);
    db::Params comUnidades(db::Params params) const;
    std::pair<Currency, Currency> somas(const QString& sql, const db::Params& params);
    QString texto(const QString& sql, const db::Params& params);

    // ---- report 198
    void saldosPorUnidade();

    // ---- report 199
    void saldosConsolidados();
    Linha linha199(const QString& referencia1, const QString& natureza, const QString& descricao);
    // The breakdown rows of the cash and payable accounts: no NIVEL and a SIT
    // other than "00000", so neither the synthetic sums nor report 0 read them.
    void detalhar199(const Saldo198& conta);
    void gruposCaixa199(const QString& prefixo, const QString& natureza);
    void contasCadastradas199(const QString& conta, const QString& natureza);
    std::vector<int> contasCadastradas(const QString& sql, const db::Params& params);
    // One row per synthetic account of classes 1 and 2 whose analytic
    // accounts do not sum to zero.
    void sinteticas();

    void lerEmpresas();

    // ---- report 0 (LinhasBalancoAbertura.cpp)
    void relatorio0();
    void secao(const QString& prefixo, const QString& tipo, const QString& marcador, const QString& texto, bool ativo);
    void patrimonioLiquido();
    void linhaSecao(const Saldo199& a, const QString& tipo, Currency valor);
    void nivelResultado(int nivel);
    Currency somaAnaliticas(const QString& prefixo) const;
    void detalharUnidades(const QString& conta);
    void detalharGrupos(const QString& unidade, const QString& natureza);
    void detalharContas(const QString& conta, const QString& natureza, const QString& unidade);
    void escrever0(const QString& tipo, const db::Value& referencia1, const db::Value& desc1, const db::Value& valor02);
    void total(const QString& tipo, const QString& marcador, const QString& texto, Currency valor);
    void branco(const QString& tipo);
    Currency resultadoUnidades(const QStringList& unidades);

    db::Database& banco_;
    db::Transaction& t_;
    const ParametrosBalancoAbertura& p_;
    const QString mes00_;
    const QStringList unidades_;
    const QString referencia3_;
    QString marcadores_;
    db::Params paramsUnidades_;
    CalculoBalancoAbertura resultado_;
    std::vector<Saldo198> escolhidos_;
    std::vector<Saldo199> analiticas_, auxiliar_;
    std::vector<std::pair<QString, QString>> empresas_;
    QMap<QString, QString> razoes_;
    int sequencia199_ = 0, sequencia0_ = 0;
    Currency totalSecao_, totalAtivo_, totalPassivo_;
};

} // namespace tavrin::abertura
