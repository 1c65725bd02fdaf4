#include "exports/siai/Anexos03e07_2020.h"

#include "db/Query.h"
#include "fiscal/anexos/AnexoIII_RCL.h"
#include "fiscal/anexos/AnexoVII_RestosPagar.h"

namespace tavrin {

namespace {

// Lines I and II with their items (SEQUENCIA 1 to 28): the annex has no
// records for the adjusted net revenue lines III to VII that the 2020
// statement writes after them.
const QString kSqlLinhas203 = QStringLiteral(R"(
select TIPO, REFERENCIA1, DESC1, VALOR01, VALOR02, VALOR03, VALOR04, VALOR05, VALOR06, VALOR07, VALOR08,
       VALOR09, VALOR10, VALOR11, VALOR12, TOTAL02
  from TBREL_CONTABIL
 where RELATORIO = :relatorio and OPERADOR = :operador and SEQUENCIA <= 28
 order by SEQUENCIA)");

const QString kSqlLinhas206 = QStringLiteral(R"(
select TIPO, REFERENCIA1, DESC1, VALOR01, VALOR02, VALOR03, VALOR04, VALOR05, VALOR06, VALOR07, VALOR08,
       VALOR09, VALOR10, VALOR11, VALOR12, TOTAL02
  from TBREL_CONTABIL
 where RELATORIO = :relatorio and OPERADOR = :operador
 order by REFERENCIA1)");

QString coluna(const char* prefixo, int i)
{
    return QStringLiteral("%1%2").arg(QLatin1String(prefixo)).arg(i, 2, 10, QLatin1Char('0'));
}

} // namespace

std::vector<LinhaRelatorioSiai> lerLinhasRelatorioSiai(db::Database& banco, int relatorio, const QString& cpf)
{
    db::Query q(banco);
    q.setSql(relatorio == kRelatorioAnexoVII ? kSqlLinhas206 : kSqlLinhas203);
    q.bind(QStringLiteral("relatorio"), relatorio);
    q.bind(QStringLiteral("operador"), cpf);
    q.open();
    std::vector<LinhaRelatorioSiai> linhas;
    linhas.reserve(std::size_t(q.recordCount()));
    for (; !q.eof(); q.next()) {
        LinhaRelatorioSiai l;
        l.tipo = q.field(0).asString().trimmed();
        l.referencia1 = q.field(1).asString().trimmed();
        l.desc1 = q.field(2).asString();
        for (int i = 0; i < 12; ++i)
            l.valor[std::size_t(i)] = q.field(3 + i).asCurrency();
        l.total02 = q.field(15).asCurrency();
        linhas.push_back(std::move(l));
    }
    return linhas;
}

void escreverAnexo03_2020(const QString& arquivo, const ValoresSiai& v, const std::vector<LinhaRelatorioSiai>& linhas,
                          const std::array<QString, 12>& meses, bool totaisRCL)
{
    ArquivoAnexoSiai a(arquivo, molduraSiai2020(QStringLiteral("A03_")), v.cabecalho());
    const QString previsao = QStringLiteral("PA") + v.periodo().mid(4, 2);
    // The thirteen records of a line: the months of the window and the forecast.
    const auto treze = [&](const QString& linha, const std::array<Currency, 12>& valor, Currency total02) {
        for (std::size_t i = 0; i < 12; ++i)
            a.escrever(kRegistroA03_2020, MapaValores{{QStringLiteral("TIPO"), linha},
                                                      {QStringLiteral("MES"), meses[i]},
                                                      {QStringLiteral("VALOR"), valor[i]}});
        a.escrever(kRegistroA03_2020, MapaValores{{QStringLiteral("TIPO"), linha},
                                                  {QStringLiteral("MES"), previsao},
                                                  {QStringLiteral("VALOR"), total02}});
    };
    std::array<Currency, 12> rcl{};
    Currency previsaoRcl;
    for (const LinhaRelatorioSiai& l : linhas) {
        std::array<Currency, 12> semSinal{};
        for (std::size_t i = 0; i < 12; ++i)
            semSinal[i] = l.valor[i].abs();
        treze(l.tipo, semSinal, l.total02.abs());
        // Lines I and II alone: the items under them are already in them.
        if (l.tipo == u"1" || l.tipo == u"2") {
            for (std::size_t i = 0; i < 12; ++i)
                rcl[i] += l.valor[i];
            previsaoRcl += l.total02;
        }
    }
    if (totaisRCL)
        treze(QStringLiteral("3"), rcl, previsaoRcl);
    a.concluir();
}

void escreverAnexo07_2020(const QString& arquivo, const ValoresSiai& v, const std::vector<LinhaRelatorioSiai>& linhas)
{
    ArquivoAnexoSiai a(arquivo, molduraSiai2020(QStringLiteral("A07_")), v.cabecalho());
    for (const LinhaRelatorioSiai& l : linhas) {
        // Line I is the sum of the powers and line II the intra-budget one:
        // the court adds them itself.
        if (l.referencia1.startsWith(QStringLiteral("01.00")) || l.referencia1.startsWith(QStringLiteral("01.06")))
            continue;
        a.escrever(kRegistroA07_2020, [&l](const QString& c) -> ValorFixo {
            if (c == QStringLiteral("DESC1"))
                return l.desc1;
            if (c == QStringLiteral("SALDO"))
                return l.valor[4] + l.valor[10];
            for (int i = 1; i <= 11; ++i)
                if (c == coluna("VALOR", i))
                    return l.valor[std::size_t(i - 1)];
            return {};
        });
    }
    a.concluir();
}

void gerarAnexo03(db::Database& banco, const ValoresSiai& v, const QString& arquivo, EdicaoRREO e)
{
    const ContextoAnexo c = v.contextoAnexo(banco);
    const QString inicio = c.parametros.texto(QStringLiteral("AN_INICIO"));
    GerarAnexoIII(banco, c, e, inicio);
    escreverAnexo03_2020(arquivo, v, lerLinhasRelatorioSiai(banco, kRelatorioAnexoIII, c.cpf), mesesJanelaRCL(inicio),
                         e < EdicaoRREO::E2020);
}

void gerarAnexo07(db::Database& banco, const ValoresSiai& v, const QString& arquivo, EdicaoRREO e)
{
    const ContextoAnexo c = v.contextoAnexo(banco);
    GerarAnexoVII(banco, c, e);
    escreverAnexo07_2020(arquivo, v, lerLinhasRelatorioSiai(banco, kRelatorioAnexoVII, c.cpf));
}

void GerarSIAI_Anexo03_RCL_2020(db::Database& banco, const ValoresSiai& v, const QString& arquivo)
{
    gerarAnexo03(banco, v, arquivo, EdicaoRREO::E2020);
}

void GerarSIAI_Anexo07_RestosPagar_2020(db::Database& banco, const ValoresSiai& v, const QString& arquivo)
{
    gerarAnexo07(banco, v, arquivo, EdicaoRREO::E2020);
}

} // namespace tavrin
