// SIAI annex 14 of 2020, the XML pair, for December of the measured year with
// the restos a pagar movements: the writer whole beside every statement it
// sent, run again through the raw client. The unit with the most movements is lent the
// court's code P038 for the measure and given its own back afterwards.
#include "exports/MedidasExportacao.h"
#include "exports/siai/Anexo14XML_2020.h"

namespace tavrin::bench {

namespace {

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
        const RodadaMedida r = medirRodada(m, [&] { GerarSIAI_Anexo14_XML_2020(m.banco, p); });
        m.banco.execute(QStringLiteral("update TBORGAO set UND_GESTORA = :u where UND_GESTORA = 'P038'"), emprestimo);
        m.banco.execute(QStringLiteral("delete from TBEMPRESA where UND_GESTORA = 'P038'"));
        m.linha(QStringLiteral("Anexo14 e DadosComplementares XML (12, com RP)"), r.ms, r.piso.ms, r.resumo());
    }};

} // namespace

} // namespace tavrin::bench
