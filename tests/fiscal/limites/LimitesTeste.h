#pragma once
// The 2021 fixture of the legal limits: commitments of any função,
// subfunção, fonte and órgão, their liquidations and reversals, and the
// operator's annex rows of an earlier run.
#include "BancoTeste.h"

#include "core/Contexto.h"

namespace tavrin::test {

inline const QString kCpfLimites = QStringLiteral("52998224725");

class LimitesTeste : public BancoAnoTeste {
protected:
    void SetUp() override
    {
        for (const char* t : {"TBESTORNOLIQ", "TBLIQUIDACAO", "TBREL01", "TBREL_CONTABIL"})
            banco().execute(QStringLiteral("delete from %1").arg(QLatin1String(t)));
        BancoAnoTeste::SetUp();
        ctx().CpfOperador = kCpfLimites;
        ctx().CompetenciaAtual = QStringLiteral("042021");
    }

    struct Empenho {
        int nemp;
        QString valor = QStringLiteral("1000.00");
        QString mmaa = QStringLiteral("032021");
        QString funcao = QStringLiteral("12");
        QString subfuncao = QStringLiteral("361");
        QString fonte = QStringLiteral("112");
        QString ndesp = QStringLiteral("3390300000");
        QString orgao = QStringLiteral("02001");
    };
    static void empenhar(const Empenho& e)
    {
        banco().execute(
            QStringLiteral(
                "insert into TBEMPENHO (NEMP, DATA, FORNECEDOR, ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, NDESP, "
                "FONTE, SUBELEMENTO, TPCREDOR, TPSERVICO, TPEMPENHO, TPMETA, VALOR, VL_SDFICHA, OBRA, BENS, MMAA, "
                "DATACAD, ANOLOA, OPERADOR) values (:nemp, :data, '11222333000181', :orgao, :funcao, :subfuncao, "
                "'0002', '2001', :ndesp, :fonte, '00', 2, 1, '1', 'N', :valor, 0, 'N', 'N', :mmaa, '2021-01-01', "
                "'2021', '52998224725')"),
            {{"nemp", e.nemp},
             {"data", QDate(2021, e.mmaa.left(2).toInt(), 10)},
             {"orgao", e.orgao},
             {"funcao", e.funcao},
             {"subfuncao", e.subfuncao},
             {"ndesp", e.ndesp},
             {"fonte", e.fonte},
             {"valor", dinheiro(e.valor)},
             {"mmaa", e.mmaa}});
    }
    // A liquidation (parcel = codigo) and its reversal (same codigo).
    static void liquidar(int codigo, int nemp, const QString& valor, const QString& mmaa)
    {
        banco().execute(
            QStringLiteral("insert into TBLIQUIDACAO (CODIGO, EMPENHO, PARCELA, ANO, DATA, VALOR, ORGAO, MMAA, "
                           "DATACAD, OPERADOR) values (:c, :n, :c, '2021', :data, :v, '02001', :m, '2021-01-01', "
                           "'52998224725')"),
            {{"c", codigo},
             {"n", nemp},
             {"data", QDate(2021, mmaa.left(2).toInt(), 12)},
             {"v", dinheiro(valor)},
             {"m", mmaa}});
    }
    static void estornarLiquidacao(int codigo, int nemp, const QString& valor, const QString& mmaa)
    {
        banco().execute(
            QStringLiteral("insert into TBESTORNOLIQ (CODIGO, EMPENHO, ORGAO, LIQUIDACAO, PARCELA, DATA, VALOR, MMAA, "
                           "MOTIVO, DATACAD, OPERADOR) values (:c, :n, '02001', :c, :c, :data, :v, :m, 'TESTE', "
                           "'2021-01-01', '52998224725')"),
            {{"c", codigo},
             {"n", nemp},
             {"data", QDate(2021, mmaa.left(2).toInt(), 20)},
             {"v", dinheiro(valor)},
             {"m", mmaa}});
    }
    // A row of an annex statement for the operator.
    static void linhaAnexo(int relatorio, int sequencia, const QString& referencia, const QString& campo,
                           const QString& valor, const QString& tipo = QStringLiteral("0001"), const QString& desc = {})
    {
        const int n = banco()
                          .value(QStringLiteral("select count(*) from TBREL_CONTABIL where RELATORIO = :r and "
                                                "OPERADOR = :o and SEQUENCIA = :s"),
                                 {{"r", relatorio}, {"o", kCpfLimites}, {"s", sequencia}})
                          .asInteger();
        if (n == 0)
            banco().execute(
                QStringLiteral("insert into TBREL_CONTABIL (RELATORIO, SEQUENCIA, TIPO, REFERENCIA1, DESC1, "
                               "OPERADOR) values (:r, :s, :t, :ref, :d, :o)"),
                {{"r", relatorio},
                 {"s", sequencia},
                 {"t", tipo},
                 {"ref", referencia},
                 {"d", desc.isEmpty() ? QStringLiteral("LINHA ") + referencia : desc},
                 {"o", kCpfLimites}});
        banco().execute(QStringLiteral("update TBREL_CONTABIL set %1 = :v where RELATORIO = :r and OPERADOR = :o "
                                       "and SEQUENCIA = :s")
                            .arg(campo),
                        {{"v", dinheiro(valor)}, {"r", relatorio}, {"o", kCpfLimites}, {"s", sequencia}});
    }
};

} // namespace tavrin::test
