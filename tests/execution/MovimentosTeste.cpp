#include "MovimentosTeste.h"

#include "planning/SaldoDotacao.h"

namespace tavrin::test {

void ExecucaoTeste::SetUp()
{
    BancoAnoTeste::SetUp();
    ctx().NivelAcesso = 1;
    // The service type the commitments name, registered as a user registers it.
    banco().execute(QStringLiteral(
        "update or insert into TBTPSERVICODESP (CODIGO, DESCRICAO, DATACAD, OPERADOR) values (1, 'SERVICOS "
        "DE TERCEIROS', '2021-01-04', '52998224725') matching (CODIGO)"));
    ctx().CpfOperador = QStringLiteral("52998224725");
    ctx().VersaoFonte = QStringLiteral("2");
    ctx().NomeMunicipio = QStringLiteral("Sousa");
    for (const char* acao : {"1002", "2002", "2101"})
        banco().execute(
            QStringLiteral(
                "update or insert into TBACAO (CODIGO, TIPO, DESCR) values (:c, 'A', 'ACAO') matching (CODIGO)"),
            {{"c", QString::fromLatin1(acao)}});
    banco().execute(
        QStringLiteral("update or insert into TBFONTE (CODIGO, DESCR, ATIVA, VERSAO) values ('002', 'SAUDE', 'S', 2) "
                       "matching (CODIGO, VERSAO)"));
}

void ExecucaoTeste::codigosDosRestos()
{
    for (const char* sql :
         {"update or insert into TBNDESP (CODIGO, DESCR) values ('3390390000', 'SERVICOS') matching (CODIGO)",
          "update or insert into TBNDESP (CODIGO, DESCR) values ('3391910000', 'SENTENCAS') matching (CODIGO)",
          "update or insert into TBFONTE (CODIGO, DESCR, ATIVA, VERSAO) values ('001', 'LIVRES', 'S', 1) "
          "matching (CODIGO, VERSAO)"})
        banco().execute(QString::fromUtf8(sql));
    for (const char* elemento : {"30", "39", "91"})
        banco().execute(QStringLiteral("update or insert into TBSUBELEMENTO (COD_ELEMENTO, COD_SUBELEMENTO, "
                                       "DESCRICAO) values (:e, '001', 'SUBELEMENTO') matching (COD_ELEMENTO, "
                                       "COD_SUBELEMENTO)"),
                        {{"e", QString::fromLatin1(elemento)}});
    banco().execute(QStringLiteral("delete from TBSUBELEMENTO_STN where NDESP in ('339030', '339039', '339191')"));
    for (const char* par : {"33903001", "33903901", "33919126", "33919101"})
        banco().execute(QStringLiteral("insert into TBSUBELEMENTO_STN (SUBELEMENTO, NDESP, DESCRICAO, ATIVA, ANO) "
                                       "values (:stn, :ndesp, 'STN', 'S', '2021')"),
                        {{"stn", QString::fromLatin1(par + 6)}, {"ndesp", QString::fromLatin1(par, 6)}});
}

void ExecucaoTeste::dotacaoComCodigo(int sequencia, const QString& orgao, const QString& acao, const QString& lei,
                                     const QString& fonte, const QString& ano)
{
    banco().execute(
        QStringLiteral("insert into TBLOADESPESAS (CONTROLE, ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, NDESP, FONTE, "
                       "VL_PROPOSTA, VL_LEIATUAL, OV, FS, ANOLOA, SEQUENCIA) values ('000001', :orgao, '04', '122', "
                       "'0002', :acao, '3390300000', :fonte, :lei, :lei, 'N', 'F', :ano, :seq)"),
        {{"orgao", orgao}, {"acao", acao}, {"fonte", fonte}, {"lei", dinheiro(lei)}, {"ano", ano}, {"seq", sequencia}});
}

void ExecucaoTeste::decreto(const QString& numero, const QString& tipo, const QString& valor, const QDate& data,
                            const QString& mmaa)
{
    banco().execute(
        QStringLiteral("insert into TBDECRETO (NUMERO, ANO, DATA, ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, NDESP, "
                       "FONTE, TIPO, VALOR, VALOR_SF, VALOR_EA, VALOR_AD, VALOR_OC, MMAA, DATACAD, LEI, OPERADOR) "
                       "values (:numero, '2021', :data, '02001', '04', '122', '0002', '2001', '3390300000', '001', "
                       ":tipo, :valor, 0, 0, 0, 0, :mmaa, :data, '1', '52998224725')"),
        {{"numero", numero}, {"data", data}, {"tipo", tipo}, {"valor", dinheiro(valor)}, {"mmaa", mmaa}});
}

void ExecucaoTeste::remanejamento(int codigo, const QString& tipo, const QString& valor, const QDate& data,
                                  const QString& mmaa)
{
    banco().execute(
        QStringLiteral(
            "insert into TBREMANEJAMENTO (CODIGO, TIPO, ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, NDESP, "
            "FONTE, ANO, VALOR, DATA, MMAA, OPERADOR, DATACAD) values (:codigo, :tipo, '02001', '04', "
            "'122', '0002', '2001', '3390300000', '001', '2021', :valor, :data, :mmaa, '52998224725', :data)"),
        {{"codigo", codigo}, {"tipo", tipo}, {"valor", dinheiro(valor)}, {"data", data}, {"mmaa", mmaa}});
}

void ExecucaoTeste::reserva(int codigo, const QString& reservado, const QString& liberado, const QString& orgao,
                            const QDate& data)
{
    banco().execute(
        QStringLiteral("insert into TBRESERVAORC (CODIGO, ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, NDESP, FONTE, ANO, "
                       "VALORRESERVA, VALORLIBERADO, PROCESSO, DATA, OPERADOR, JUSTIFICATIVA) values (:codigo, :orgao, "
                       "'04', '122', '0002', '2001', '3390300000', '001', :ano, :reserva, :liberado, '1/2021', :data, "
                       "'52998224725', 'COMPRA DE MATERIAL')"),
        {{"codigo", codigo},
         {"orgao", orgao},
         {"ano", QString::number(data.year())},
         {"reserva", dinheiro(reservado)},
         {"liberado", dinheiro(liberado)},
         {"data", data}});
}

Currency ExecucaoTeste::saldo(const QString& competencia, const QString& data, const QString& orgao)
{
    return SaldoDotacao(orgao, QStringLiteral("04"), QStringLiteral("122"), QStringLiteral("0002"),
                        QStringLiteral("2001"), QStringLiteral("3390300000"), QStringLiteral("001"), competencia, data);
}

std::unique_ptr<db::Transaction> ExecucaoTeste::estornoPendenteNaOutraEstacao(int valor)
{
    auto outra = std::make_unique<db::Transaction>(banco());
    banco().value(QStringLiteral("select NEMP from TBEMPENHO where NEMP = 1000001 with lock"), {}, outra.get());
    banco().execute(QStringLiteral("insert into TBESTORNOLIQ (CODIGO, EMPENHO, ORGAO, LIQUIDACAO, PARCELA, DATA, "
                                   "VALOR, MMAA, MOTIVO, DATACAD, OPERADOR) values (1, 1000001, '02001', 1, 1, "
                                   "'2021-02-11', :v, '022021', 'MOTIVO', current_date, '52998224725')"),
                    {{"v", valor}}, outra.get());
    return outra;
}

} // namespace tavrin::test
