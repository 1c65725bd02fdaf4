// A resto a pagar of the generated 2021 paid in the 2022 the opening made
// from it, through the payment window, offscreen, in Paraíba: the resto
// keeps its fonte of the older table (001) while the opening converted the
// bank accounts' fontes to the 2022 table (001 to 500).
#include "AnoAnteriorImportacaoTeste.h"
#include "ControlesTeste.h"
#include "ScriptedInteraction.h"

#include "core/ValoresExecucao.h"
#include "interchange/RestosAPagarAnterior.h"
#include "treasury/forms/TEXECaixaDespesaRestosAPagar.h"

namespace tavrin::test {

namespace {

class PagamentoRestosAnoNovo : public AnosImportacaoAnterior {};

// "FT Recurso*" offers the resto's fonte converted (500), which the bank
// account holds; the save refuses 001, which the account no longer holds,
// naming it and the account's fontes, and stores nothing; 500 saves.
TEST_F(PagamentoRestosAnoNovo, TheRestosOlderFonteIsOfferedConvertedAndOneTheBankDoesNotHoldIsRefused)
{
    importarRestosAPagar(BancoAno(), anterior_, parametros(), false);
    // A resto of fonte 001 with a liquidated balance left to pay, and a bank
    // account of its organ's work group that holds 500 and not 001.
    const QStringList restos = linhasConsulta(
        BancoAno(), QStringLiteral("select r.NEMP, r.ANO, o.GRUPO_CONT, (select min(p.CODIGO) from TBPCONTAS p "
                                   "where p.TIPOCONTA = '1' and p.CA = '1' and p.CONTA is not null and p.GRUPO_CONTA "
                                   "= o.GRUPO_CONT and exists (select 1 from TBTPPAGO t where t.PCONTAS = p.CODIGO "
                                   "and t.TPPAGO = '500' and t.ATIVA = 'S') and not exists (select 1 from TBTPPAGO t "
                                   "where t.PCONTAS = p.CODIGO and t.TPPAGO = '001')) from TBRESTOSAPG r join "
                                   "TBORGAO o on o.CODIGO = r.ORGAO where r.FONTE = '001' and r.VALOR_LIQ_ANT - "
                                   "r.VALOR_PG_ANT > 0 order by r.ANO, r.NEMP"));
    QStringList resto;
    for (const QString& r : restos)
        if (!r.section(u'|', 3, 3).isEmpty()) {
            resto = r.split(u'|');
            break;
        }
    ASSERT_EQ(resto.size(), 4) << "o ano gerado não tem resto de fonte 001 liquidado com conta que pague por 500";
    const QString nemp = resto[0], ano = resto[1], conta = resto[3];
    // The payment goes on the restos account of the resto's year: one the
    // chart copied from 2021 has none for 2021's restos, so it is registered
    // as the year's end asks (beside the older year's, of which it is a copy).
    QString contaRP = BancoAno()
                          .value(QStringLiteral("select first 1 CODIGO from TBPCONTAS where EXTRAORC in (4, 5) and "
                                                "ANO_RP = :ano order by CODIGO"),
                                 {{"ano", ano}})
                          .asString();
    if (contaRP.isEmpty()) {
        const int nova =
            BancoAno().value(QStringLiteral("select max(CODIGO) + 1 from TBPCONTAS where CODIGO < 10000")).asInt();
        copiarLinha(BancoAno(), QStringLiteral("TBPCONTAS"), QStringLiteral("EXTRAORC in (4, 5)"),
                    {{QStringLiteral("CODIGO"), nova},
                     {QStringLiteral("ANO_RP"), ano},
                     {QStringLiteral("COD_EXERCANT"), nova},
                     {QStringLiteral("DESCRICAO"), QStringLiteral("RESTOS A PAGAR ") + ano}});
        contaRP = QString::number(nova);
    }
    const QString fontesConta =
        linhasConsulta(BancoAno(), QStringLiteral("select TPPAGO from TBTPPAGO where ATIVA = 'S' and PCONTAS = ") +
                                       conta + QStringLiteral(" order by TPPAGO"))
            .join(QStringLiteral(", "));
    ctx().GrupoTrabalho = resto[2].toInt();
    ctx().TituloEstado = QStringLiteral("ESTADO DA PARAÍBA");
    ctx().BloquearSaldo = QStringLiteral("N");
    ctx().DataSessao = QDate::currentDate().toString(u"dd/MM/yyyy");
    valoresExecucao().TipoLancamentoExecucao = QStringLiteral("1");

    ScriptedInteraction ui;
    TEXECaixaDespesaRestosAPagar janela;
    mostrarAtiva(janela);
    clicarNo(janela, "BitBtn3");
    teclar(nemp);
    tabular();
    teclar(ano);
    tabular();
    const std::pair<const char*, QString> campos[] = {{"edtConta", conta},
                                                      {"edtContaRP", contaRP},
                                                      {"edtData", QStringLiteral("15032022")},
                                                      {"edtDebAut", QStringLiteral("123")}};
    for (const auto& [nome, texto] : campos) {
        clicarNo(janela, nome);
        teclar(texto);
        tabular();
    }
    EXPECT_EQ(achar<QLineEdit>(janela, "edtFonte")->text(), QStringLiteral("500"));
    EXPECT_EQ(ui.messages(), QStringList{});

    const QString pagos = QStringLiteral("select count(*) from TBCAIXA where NEMP_RP = ") + nemp +
                          QStringLiteral(" and ANO_RP = '") + ano + QStringLiteral("'");
    clicarNo(janela, "edtFonte");
    teclar(QStringLiteral("001"));
    ui.clear();
    clicarNo(janela, "BitBtn5");
    EXPECT_EQ(ui.messages(),
              QStringList{QStringLiteral("A Fonte de Recurso 001 não pertence à Conta Bancária ") + conta +
                          QStringLiteral(" (fontes da conta: ") + fontesConta + QStringLiteral(").")});
    EXPECT_EQ(ui.questions(), QStringList{});
    EXPECT_EQ(nomeDoFoco(), QStringLiteral("edtFonte"));
    EXPECT_EQ(BancoAno().value(pagos).asInteger(), 0);

    teclar(QStringLiteral("500"));
    ui.clear();
    ui.yes(); // "Confirmar a Gravação?"
    clicarNo(janela, "BitBtn5");
    EXPECT_EQ(ui.messages(), QStringList{});
    EXPECT_EQ(BancoAno().value(pagos + QStringLiteral(" and TPPAGO = '500' and CODCONTA = ") + conta).asInteger(), 1);
}

} // namespace

} // namespace tavrin::test
