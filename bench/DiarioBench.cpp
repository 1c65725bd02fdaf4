// The journal rebuild on a generated year (the generator's large preset, or
// a part of it): the year rebuilt up to December, beside the raw SQL floor of
// writing as many lines (one insert ... select of the rebuilt journal into a
// rolled-back transaction), each generator's time, each bank account's
// journal balance beside its cash balance, and the journal check with its
// findings.
// Usage: diario_bench [--banco ano.fdb] [--divisor N] [--semente N] [--versao-receita N]
// A database given is copied into a temporary folder first (the benchmark
// writes); without one, the year is generated there.
#include "GeradorAno.h"

#include "accounting/lancamentos/ConferenciaDiario.h"
#include "accounting/lancamentos/GeracaoLancamentos.h"
#include "AnoMedido.h"
#include "Medicao.h"
#include "core/Contexto.h"
#include "db/Query.h"
#include "db/Database.h"
#include "shell/ConsultasSaldo.h"
#include "shell/CriacaoBancoAno.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <map>
#include <vector>

using namespace tavrin;
using namespace tavrin::bench;

namespace {

constexpr int kReconstrucoes = 3;

// Each bank account's journal balance (its PCASP account's lines that name
// it), its opening rows and its cash balance at the end of the year.
const QString kSqlSaldosBancos = QStringLiteral(R"(
select p.CODIGO, p.CONTABIL_PCASP,
       (select coalesce(sum(case when l.DC = 1 then l.VALOR else -l.VALOR end), 0) from TBLANCONTABIL l
         where l.PCONTAS = p.CODIGO and l.CONTABIL = p.CONTABIL_PCASP),
       (select coalesce(sum(c.VALOR), 0) from TBCAIXA c where c.RD = 0 and c.OE = 0 and c.CODCONTA = p.CODIGO) -
       (select coalesce(sum(c.VALOR), 0) from TBCAIXA c where c.RD = 0 and c.OE = 0 and c.CHAVE = p.CODIGO
           and c.CODCONTA <> p.CODIGO)
  from TBPCONTAS p where p.TIPOCONTA = '1' order by p.CODIGO)");

// The generators of the table, each timed into `tempos` (milliseconds by name).
std::vector<GeradorLancamentos> cronometrados(std::map<QString, double>& tempos)
{
    std::vector<GeradorLancamentos> r = geradoresLancamentos();
    for (GeradorLancamentos& g : r) {
        g.gerar = [gerar = g.gerar, &total = tempos[g.nome]](GeracaoMes& mes) {
            QElapsedTimer t;
            t.start();
            gerar(mes);
            total += ms(t);
        };
    }
    return r;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser opcoes;
    opcoes.setApplicationDescription(QStringLiteral("Mede a geração dos Lançamentos Contábeis de um ano gerado."));
    opcoes.addHelpOption();
    opcoes.addOptions(opcoesAnoMedido());
    opcoes.addOptions({
        {QStringLiteral("versao-receita"), QStringLiteral("Versão da tabela de receitas (a do gerador: 1)."),
         QStringLiteral("n"), QStringLiteral("1")},
    });
    opcoes.process(app);
    ctx().VersaoReceita = opcoes.value(QStringLiteral("versao-receita"));

    try {
        QTemporaryDir pasta;
        const QString destino = pasta.filePath(QStringLiteral("DBKVEL.FDB"));
        db::Database banco;
        abrirAnoMedido(banco, destino, opcoes);

        std::vector<double> tempos;
        std::map<QString, std::vector<double>> temposGeradores;
        ResultadoGeracao resultado;
        for (int i = 0; i < kReconstrucoes; ++i) {
            std::map<QString, double> porGerador;
            const std::vector<GeradorLancamentos> geradores = cronometrados(porGerador);
            QElapsedTimer r;
            r.start();
            resultado = gerarLancamentosContabeis(banco, ModoGeracao::AteCompetencia, Competencia(12, 2021), geradores);
            tempos.push_back(ms(r));
            if (resultado.falhou)
                throw std::runtime_error(resultado.texto.toStdString());
            for (const auto& [nome, t] : porGerador)
                temposGeradores[nome].push_back(t);
        }

        // The floor: the same lines written by the database alone.
        std::vector<double> pisos;
        for (int i = 0; i < kReconstrucoes; ++i) {
            db::Transaction t(banco);
            QElapsedTimer r;
            r.start();
            banco.execute(QStringLiteral("insert into TBLANCONTABIL select * from TBLANCONTABIL"), {}, &t);
            pisos.push_back(ms(r));
            t.rollback();
        }

        QElapsedTimer r;
        r.start();
        const ConferenciaDiario c = conferirDiario(banco);
        const double conferencia = ms(r);

        const double m = mediana(tempos), piso = mediana(pisos);
        escrever(QStringLiteral("Diário do ano reconstruído (%1 linhas): %2 ms, piso %3 ms, razão %4\n")
                     .arg(resultado.linhas)
                     .arg(m, 0, 'f', 0)
                     .arg(piso, 0, 'f', 0)
                     .arg(piso > 0 ? m / piso : 0, 0, 'f', 2));
        escrever(QStringLiteral("Por gerador (mediana, ms):\n"));
        for (const GeradorLancamentos& g : geradoresLancamentos())
            escrever(QStringLiteral("  %1 %2\n").arg(g.nome, -45).arg(mediana(temposGeradores[g.nome]), 8, 'f', 0));

        escrever(QStringLiteral("Contas bancárias: diário, abertura, saldo de caixa (SaldoConta) e diferença\n"));
        {
            db::Query q(banco);
            q.setSql(kSqlSaldosBancos);
            q.open();
            for (; !q.eof(); q.next()) {
                const int conta = q.field(0).asInt();
                const Currency diario = q.field(2).asCurrency(), abertura = q.field(3).asCurrency();
                const Currency caixa = SaldoConta(banco, conta, QDate(2022, 1, 1), false);
                escrever(QStringLiteral("  %1 %2 %3 %4 %5 %6\n")
                             .arg(conta, 6)
                             .arg(q.field(1).asString(), 9)
                             .arg(diario.format(), 16)
                             .arg(abertura.format(), 16)
                             .arg(caixa.format(), 16)
                             .arg((caixa - abertura - diario).format(), 14));
            }
        }

        escrever(QStringLiteral("Conferência do diário: %1 ms, %2 erros, %3 avisos\n")
                     .arg(conferencia, 0, 'f', 0)
                     .arg(c.erros.size())
                     .arg(c.avisos.size()));
        for (const QString& e : c.erros.mid(0, 20))
            escrever(QStringLiteral("  erro: ") + e + u'\n');
        for (const QString& a : c.avisos)
            escrever(QStringLiteral("  aviso: ") + a + u'\n');
        banco.disconnect();
        return c.aprovado() ? 0 : 1;
    } catch (const std::exception& e) {
        escrever(QStringLiteral("Erro: %1\n").arg(QString::fromUtf8(e.what())), stderr);
        return 1;
    }
}
