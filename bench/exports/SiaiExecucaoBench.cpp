// SIAI annex 01 (expense A1D_ and revenue A1R_) on the measured year, every
// organ: each generator whole beside its statements alone through the raw
// client (the budget-line statement; the forecast and receipt statements),
// with the writer's own time apart.
#include "ClienteCru.h"
#include "exports/MedidasExportacao.h"
#include "exports/ValoresBenchSiai.h"
#include "exports/siai/Anexo01_2020.h"

#include <QElapsedTimer>

namespace tavrin::bench {

namespace {

// Every organ: the general balance.
ValoresSiai valoresExecucao(const MedidaExportacao& m)
{
    ValoresSiai v = valoresBenchSiai(m);
    v.escopo.tipo = TipoGeracaoSiai::ComIncorporacoes;
    return v;
}

// The statement with its markers as quoted literals, for the raw client.
std::string comLiterais(QString sql, const ValoresSiai& v)
{
    const auto [mes1, mes2] = mesesBimestreSiai(v);
    for (const auto& [marca, valor] : {std::pair{QStringLiteral(":mes1"), mes1},
                                       {QStringLiteral(":mes2"), mes2},
                                       {QStringLiteral(":comp"), v.competencia},
                                       {QStringLiteral(":ano"), QString::number(v.ano)}})
        sql.replace(marca, QLatin1Char('\'') + valor + QLatin1Char('\''));
    return sql.toStdString();
}

template <typename Dados>
void medirAnexo01(MedidaExportacao& m, const char* nome, const char* codigo, const std::vector<std::string>& selects,
                  const std::function<Dados(db::Database&, const ValoresSiai&)>& ler,
                  const std::function<void(const QString&, const ValoresSiai&, const Dados&)>& escrever,
                  const std::function<int(const Dados&)>& linhas)
{
    const ValoresSiai v = valoresExecucao(m);
    const QString arquivo = arquivoAnexoSiai(m.pasta, QString::fromLatin1(codigo), v.periodo());
    escrever(arquivo, v, ler(m.banco, v)); // statements prepared and pages read once
    QElapsedTimer r;
    r.start();
    const Dados d = ler(m.banco, v);
    const double msLeitura = ms(r);
    r.restart();
    escrever(arquivo, v, d);
    const double msEscrita = ms(r);
    const double msPiso = piso(m.caminhoBanco, selects);
    m.linha(QString::fromUtf8(nome), msLeitura + msEscrita, msPiso,
            QStringLiteral("leitura %1 ms, escrita %2 ms (%3 linhas)")
                .arg(msLeitura, 0, 'f', 0)
                .arg(msEscrita, 0, 'f', 1)
                .arg(linhas(d)));
}

const RegistroMedida medidaAnexo01Siai{
    "SIAI A1D_ A1R_ 2020", [](MedidaExportacao& m) {
        const ValoresSiai v = valoresExecucao(m);
        medirAnexo01<DadosDespesaSiai>(
            m, "A1D_ (dotações)", "A1D_", {comLiterais(sqlDotacoesSiai(v), v)}, lerDadosDespesaSiai,
            [](const QString& a, const ValoresSiai& w, const DadosDespesaSiai& d) { escreverAnexo01Despesa(a, w, d); },
            [](const DadosDespesaSiai& d) { return int(d.linhas.size()); });
        medirAnexo01<DadosReceitaSiai>(
            m, "A1R_ (receitas)", "A1R_", {comLiterais(sqlPrevisoesSiai(v), v), comLiterais(sqlRecebimentosSiai(v), v)},
            lerDadosReceitaSiai,
            [](const QString& a, const ValoresSiai& w, const DadosReceitaSiai& d) { escreverAnexo01Receita(a, w, d); },
            [](const DadosReceitaSiai& d) { return int(d.linhas.size()); });
    }};

} // namespace

} // namespace tavrin::bench
