// The SAGRES journal files of the unit with the most movements: January
// (with the year's opening lines and their other legs) and December, beside
// the bare reading of the journal lines they select. The journal is rebuilt
// first when the measured year has none.
#include "ClienteCru.h"
#include "Medicao.h"
#include "accounting/lancamentos/GeracaoLancamentos.h"
#include "exports/MedidasExportacao.h"
#include "exports/sagres/ISagres.h"

#include <QElapsedTimer>
#include <QFile>
#include <stdexcept>

namespace tavrin::bench {

namespace {

std::int64_t linhasDoArquivo(const QString& caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll().count('\n') : 0;
}

void medirDiarioSagres(MedidaExportacao& m)
{
    const int ano = m.banco.value(QStringLiteral("select AA from TBNOTAS")).asInt();
    if (m.banco.value(QStringLiteral("select count(*) from TBLANCONTABIL")).asInteger() == 0) {
        const ResultadoGeracao diario =
            gerarLancamentosContabeis(m.banco, ModoGeracao::AteCompetencia, Competencia(12, ano));
        if (diario.falhou)
            throw std::runtime_error(diario.texto.toStdString());
    }
    const QString unidade = unidadeComMaisMovimentos(m.banco);
    for (const int mes : {1, 12}) {
        const QString competencia = QStringLiteral("%1%2").arg(mes, 2, 10, QLatin1Char('0')).arg(ano);
        const auto gerador = criarGeradorSagres({&m.banco, competencia, unidade});
        if (!gerador)
            return;
        const QString prefixo = m.pasta + u'/' + unidade + competencia;
        QElapsedTimer t;
        t.start();
        const bool ok = gerador->LancamentoContabil(prefixo + QStringLiteral("LancamentoContabil.txt")) &&
                        gerador->DiarioFinanceiro(prefixo + QStringLiteral("DiarioFinanceiro.txt"));
        const double trabalho = ms(t);
        const QString periodo = mes == 1 ? QStringLiteral("(MMAA = '%1' or MMAA = '00%2')")
                                         : QStringLiteral("(MMAA = '%1' or MMAA = '13%2')");
        const std::string linhas = comValores(QStringLiteral("select * from TBLANCONTABIL where ") + periodo +
                                                  QStringLiteral(" and UND_GESTORA = ':ug' order by NUMERO"),
                                              {{QStringLiteral("%1"), competencia},
                                               {QStringLiteral("%2"), QString::number(ano)},
                                               {QStringLiteral(":ug"), unidade}});
        const std::string entradas = comValores(QStringLiteral("select * from TBLANCONTABIL where ") + periodo +
                                                    QStringLiteral(" and UND_GESTORA = ':ug' order by DIARIO_FIN, "
                                                                   "NUMERO"),
                                                {{QStringLiteral("%1"), competencia},
                                                 {QStringLiteral("%2"), QString::number(ano)},
                                                 {QStringLiteral(":ug"), unidade}});
        const double chao = piso(m.caminhoBanco, {linhas, entradas});
        m.linha(QStringLiteral("SAGRES diário contábil ") + competencia, trabalho, chao,
                QStringLiteral("%1 + %2 linhas%3")
                    .arg(linhasDoArquivo(prefixo + QStringLiteral("LancamentoContabil.txt")))
                    .arg(linhasDoArquivo(prefixo + QStringLiteral("DiarioFinanceiro.txt")))
                    .arg(ok ? QString() : QStringLiteral(", falhou")));
    }
}

const RegistroMedida registroDiarioSagres{"SAGRES diário contábil", medirDiarioSagres};

} // namespace

} // namespace tavrin::bench
