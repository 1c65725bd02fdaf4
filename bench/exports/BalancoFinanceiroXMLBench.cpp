// anexo13 of contas_anuais.xml on two generated years, 2020 beside 2021 as
// the program keeps them (Dados/<ano>/DBKVEL.FDB), each as large as the
// measured year, with its journal written (not timed): the block beside
// the raw read of the journal lines it sums, of both years.
#include "ClienteCru.h"
#include "exports/MedidasExportacao.h"

#include "GeradorAno.h"
#include "accounting/lancamentos/GeracaoLancamentos.h"
#include "core/Contexto.h"
#include "db/Query.h"
#include "exports/siai/xml/BlocosDividaRestos.h"
#include "shell/CriacaoBancoAno.h"

#include <QDir>
#include <QElapsedTimer>

#include <algorithm>
#include <stdexcept>

namespace tavrin::bench {

namespace {

// The movement rows of the measured year, the size the two years are generated at.
int movimentosDoAno(db::Database& banco)
{
    return banco
        .value(QStringLiteral("select (select count(*) from TBEMPENHO) + (select count(*) from TBLIQUIDACAO) + "
                              "(select count(*) from TBESTORNOEMP) + (select count(*) from TBESTORNOLIQ) + "
                              "(select count(*) from TBCAIXA) from RDB$DATABASE"))
        .asInt();
}

QString gerarAnoComDiario(const QString& dados, int ano, int movimentos, std::unique_ptr<db::Database>& banco)
{
    const QString caminho = dados + QStringLiteral("/%1/DBKVEL.FDB").arg(ano);
    QDir().mkpath(QFileInfo(caminho).path());
    banco = std::make_unique<db::Database>();
    CriarBancoAno(*banco, caminho, ano);
    gerador::ParametrosGeracao p = gerador::ParametrosGeracao::grande(1);
    p.ano = ano;
    p.movimentos = movimentos;
    gerador::gerarAno(*banco, p);
    const ResultadoGeracao r = gerarLancamentosContabeis(*banco, ModoGeracao::AteCompetencia, Competencia(12, ano));
    if (r.falhou)
        throw std::runtime_error(r.texto.toStdString());
    return caminho;
}

const RegistroMedida kBalancoFinanceiro{
    "SIAI contas_anuais.xml anexo13", [](MedidaExportacao& m) {
        const int movimentos = std::max(400, movimentosDoAno(m.banco));
        const QString dados = m.pasta + QStringLiteral("/Dados");
        std::unique_ptr<db::Database> anterior, atual;
        const QString caminhoAnterior = gerarAnoComDiario(dados, 2020, movimentos, anterior);
        anterior.reset();
        const QString caminhoAtual = gerarAnoComDiario(dados, 2021, movimentos, atual);

        QStringList unidades;
        db::Query q(*atual);
        q.setSql(QStringLiteral("select distinct UND_GESTORA from TBLANCONTABIL where UND_GESTORA is not null"));
        q.open();
        for (const auto& l : q.rows())
            unidades << l[0].asString();
        ParametrosContasAnuais p{m.pasta,
                                 2021,
                                 unidades,
                                 QStringLiteral("00000000000"),
                                 QStringLiteral("bench"),
                                 QString(),
                                 QStringLiteral("122021"),
                                 QStringLiteral("2")};
        ContextoContasAnuais c{*atual, p, {}};
        pugi::xml_document doc;
        QElapsedTimer t;
        t.start();
        GerarXMLAnexo13_BalancoFinanceiro(c, doc.append_child("anexo13"));
        const double trabalho = ms(t);
        if (!c.avisos.isEmpty())
            throw std::runtime_error(c.avisos.join(u'\n').toStdString());
        const std::vector<std::string> linhas{"select CONTABIL, DC, TIPO, TPMOVIMENTO, MMAA, UND_GESTORA, "
                                              "substring(REFERENCIA from 12 for 4), sum(VALOR) from TBLANCONTABIL "
                                              "group by 1, 2, 3, 4, 5, 6, 7"};
        atual->disconnect();
        m.linha(QStringLiteral("anexo13 (2021 e 2020)"), trabalho,
                piso(caminhoAtual, linhas) + piso(caminhoAnterior, linhas));
    }};

} // namespace

} // namespace tavrin::bench
