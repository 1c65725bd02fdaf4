// SIAI annex 14 of 2020, the XML pair, for December of the measured year with
// the restos a pagar movements: the writer whole beside its ten list queries
// alone through the raw client. The unit with the most movements is lent the
// court's code P038 for the measure and given its own back afterwards.
#include "ClienteCru.h"
#include "Medicao.h"
#include "exports/MedidasExportacao.h"
#include "exports/siai/Anexo14XML_2020.h"

#include <QElapsedTimer>

namespace tavrin::bench {

namespace {

std::vector<std::string> selectsAnexo14XML(const QString& ini, const QString& fim)
{
    const QString orgaos = QStringLiteral("(select CODIGO from TBORGAO where UND_GESTORA = 'P038')");
    const QString contas = QStringLiteral("CODCONTA in (select CODIGO from TBPCONTAS where GRUPO_CONTA in (select "
                                          "GRUPO_CONT from TBORGAO where UND_GESTORA = 'P038'))");
    const QString faixa = QStringLiteral(" between '%1' and '%2'").arg(ini, fim);
    const QString ateFim =
        QStringLiteral("(select NEMP from TBEMPENHO where DATA <= '%1' and ORGAO in %2)").arg(fim, orgaos);
    std::vector<std::string> s;
    for (const QString& q : {
             QStringLiteral("select * from TBFORNEC"),
             QStringLiteral("select * from TBEMPENHO where DATA %1 and ORGAO in %2 order by NEMP").arg(faixa, orgaos),
             QStringLiteral("select * from TBESTORNOEMP where DATA %1 and EMPENHO in %2 order by EMPENHO")
                 .arg(faixa, ateFim),
             QStringLiteral("select * from TBLIQUIDACAO where DATA %1 and EMPENHO in %2 order by CODIGO")
                 .arg(faixa, ateFim),
             QStringLiteral("select * from TBLIQUIDACAO_RP where EMPENHO || ANO in (select NEMP || ANO from "
                            "TBRESTOSAPG where ORGAO in %1) order by CODIGO")
                 .arg(orgaos),
             QStringLiteral("select * from TBESTORNOLIQ where DATA %1 and EMPENHO in %2 order by EMPENHO")
                 .arg(faixa, ateFim),
             QStringLiteral("select * from TBCAIXA where DATAMOV %1 and RD = 2 and OE = 1 and TPLANCAMENTO = 1 and %2 "
                            "order by NEMP")
                 .arg(faixa, contas),
             QStringLiteral("select * from TBCAIXA where DATAMOV %1 and RD = 2 and OE = 1 and TPLANCAMENTO = 2 and %2 "
                            "order by NEMP")
                 .arg(faixa, contas),
             QStringLiteral("select * from TBCAIXA where DATAMOV %1 and RD = 1 and TPLANCAMENTO = 1 and RETENCAO = "
                            "'S' and NEMP is not null and %2 order by NEMP")
                 .arg(faixa, contas),
             QStringLiteral("select * from TBCAIXA where DATAMOV %1 and RD = 1 and TPLANCAMENTO = 2 and RETENCAO = "
                            "'S' and NEMP is not null and %2 order by NEMP")
                 .arg(faixa, contas),
         })
        s.push_back(q.toStdString());
    return s;
}

const RegistroMedida anexo14XML{
    "SIAI Anexo14 XML 2020", [](MedidaExportacao& m) {
        const QString unidade = unidadeComMaisMovimentos(m.banco);
        const int ano = m.banco.value(QStringLiteral("select max(extract(year from DATA)) from TBEMPENHO")).asInt();
        db::Params emprestimo{{QStringLiteral("u"), unidade}};
        m.banco.execute(
            QStringLiteral("insert into TBEMPRESA (CNPJ, UND_GESTORA, RAZSOC, CPF_GESTOR) select first 1 "
                           "'11222333000181', 'P038', RAZSOC, CPF_GESTOR from TBEMPRESA where UND_GESTORA = :u"),
            emprestimo);
        m.banco.execute(QStringLiteral("update TBORGAO set UND_GESTORA = 'P038' where UND_GESTORA = :u"), emprestimo);
        ParametrosAnexo14XML p;
        p.pasta = m.pasta;
        p.unidade = p.unidadeGestora = QStringLiteral("P038");
        p.inicio = QDate(ano, 12, 1);
        p.fim = QDate(ano, 12, 31);
        p.restos = true;
        p.competencia = QStringLiteral("12%1").arg(ano);
        p.hoje = p.fim;
        GerarSIAI_Anexo14_XML_2020(m.banco, p); // pages read once
        QElapsedTimer r;
        r.start();
        GerarSIAI_Anexo14_XML_2020(m.banco, p);
        const double msGerador = ms(r);
        const double msPiso =
            piso(m.caminhoBanco, selectsAnexo14XML(p.inicio.toString(Qt::ISODate), p.fim.toString(Qt::ISODate)));
        m.banco.execute(QStringLiteral("update TBORGAO set UND_GESTORA = :u where UND_GESTORA = 'P038'"), emprestimo);
        m.banco.execute(QStringLiteral("delete from TBEMPRESA where UND_GESTORA = 'P038'"));
        m.linha(QStringLiteral("Anexo14 e DadosComplementares XML (12, com RP)"), msGerador, msPiso);
    }};

} // namespace

} // namespace tavrin::bench
