#include "exports/siai/Anexos15e19Siai.h"

#include "db/Query.h"
#include "exports/siai/FormatacaoSiai.h"
#include "fiscal/anexos/AnexoIII_RCL.h"
#include "fiscal/emissao/DisponibilidadeCaixa.h"

#include <stdexcept>

namespace tavrin {

namespace {

QString colunaValor(int i)
{
    return QStringLiteral("VALOR%1").arg(i, 2, 10, QLatin1Char('0'));
}

// "2 ", "10": the line left, blank on the right.
QString codigoLinha(int codigo)
{
    return QString::number(codigo).leftJustified(2, u' ');
}

ValoresLinhaPessoalSiai linhaDaJanela(const std::array<Currency, 12>& meses)
{
    ValoresLinhaPessoalSiai l{};
    for (std::size_t k = 0; k < 12; ++k) {
        l[k] = meses[k];
        l[12] += meses[k];
    }
    return l;
}

ComputoJanelaPessoal computo(const SelecaoLinhaPessoalSiai& s)
{
    return {s.elementos, s.fontesVinculadas, s.condicaoEmpenho ? *s.condicaoEmpenho : QString(),
            s.condicaoExercicioAnterior ? *s.condicaoExercicioAnterior : QString()};
}

QStringList colunas(std::initializer_list<int> numeros)
{
    QStringList r;
    for (int i : numeros)
        r << colunaValor(i);
    return r;
}

} // namespace

RecordLayout registroLinhaSiai(const QString& nome, const QString& tipo, const QStringList& valores, int brancos)
{
    std::vector<CampoLargura> campos{{QStringLiteral("TipoRegistro"), 2, Kind::Text, constant(tipo)},
                                     {QStringLiteral("Linha"), 2, Kind::Text, column(QStringLiteral("LINHA"))},
                                     {QStringLiteral("Brancos1"), 7, Kind::Text, constant({})}};
    for (const QString& c : valores)
        campos.push_back(campoValorSiai(c, c));
    campos.push_back({QStringLiteral("Brancos2"), brancos, Kind::Text, constant({})});
    campos.push_back({QStringLiteral("Sequencia"), 10, Kind::Number, column(QStringLiteral("SEQUENCIA"))});
    return layoutPorLarguras(nome, campos);
}

const RecordLayout& registroA15Tipo1()
{
    static const RecordLayout l = registroLinhaSiai(QStringLiteral("SIAI A15_ registro 1"), QStringLiteral("1"),
                                                    colunas({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}), 2);
    return l;
}

const RecordLayout& registroA15Tipo2()
{
    static const RecordLayout l =
        registroLinhaSiai(QStringLiteral("SIAI A15_ registro 2"), QStringLiteral("2"), colunas({1, 2}), 170);
    return l;
}

const RecordLayout& registroA19Executivo()
{
    static const RecordLayout l = registroLinhaSiai(QStringLiteral("SIAI A19_ registro 1 executivo"),
                                                    QStringLiteral("1"), colunas({1, 2, 3, 4, 5, 6, 7, 8, 9, 10}), 243);
    return l;
}

const RecordLayout& registroA19Legislativo()
{
    static const RecordLayout l = registroLinhaSiai(QStringLiteral("SIAI A19_ registro 1 legislativo"),
                                                    QStringLiteral("1"), colunas({1, 2, 3, 4, 5, 7, 8, 9, 10}), 243);
    return l;
}

const RecordLayout& registroA19_2018()
{
    static const RecordLayout l = registroLinhaSiai(QStringLiteral("SIAI A19_ registro 1 2018"), QStringLiteral("1"),
                                                    colunas({6, 3, 2, 4, 7, 9, 1, 5, 8}), 243);
    return l;
}

namespace {

const std::vector<SelecaoLinhaPessoalSiai>& selecoes2020()
{
    // Active personnel (2, detailed in 3 to 5), inactive and pensioners (6,
    // detailed in 7 to 9), outsourcing (10); not counted: dismissal
    // indemnities (12), court decisions (13) and earlier exercises (14) of
    // payrolls before the window, inactive paid from linked fontes (15).
    // clang-format off
    static const std::vector<SelecaoLinhaPessoalSiai> t{
        // code elements                                                                      commitment            registry             410/420
        {2,  QStringLiteral("'04','06','07','08','10','11','12','13','14','15','16','17','94','96'"), &kCondicaoPessoalS2, &kCondicaoPessoalR, false},
        {3,  QStringLiteral("'04','10','11','12','14','15','16','17','94','96'"),                     &kCondicaoPessoalC2, &kCondicaoPessoalR, false},
        {4,  QStringLiteral("'07','13'"),                                                             &kCondicaoPessoalC3, nullptr,            false},
        {5,  QStringLiteral("'06','08'"),                                                             &kCondicaoPessoalC4, nullptr,            false},
        {6,  QStringLiteral("'01','03','05'"),                                                        &kCondicaoPessoalC5, nullptr,            false},
        {7,  QStringLiteral("'01'"),                                                                  &kCondicaoPessoalC6, nullptr,            false},
        {8,  QStringLiteral("'03'"),                                                                  &kCondicaoPessoalC7, nullptr,            false},
        {9,  QStringLiteral("'05'"),                                                                  nullptr,             nullptr,            false},
        {10, QStringLiteral("'34'"),                                                                  nullptr,             nullptr,            false},
        {12, QStringLiteral("'94'"),                                                                  nullptr,             nullptr,            false},
        {13, QStringLiteral("'91'"),                                                                  &kCondicaoPessoalP,  nullptr,            false},
        {14, QStringLiteral("'92'"),                                                                  &kCondicaoPessoalP,  nullptr,            false},
        {15, QStringLiteral("'01','03','05'"),                                                        nullptr,             nullptr,            true},
    };
    // clang-format on
    return t;
}

} // namespace

const std::vector<SelecaoLinhaPessoalSiai>& selecoesLinhasPessoalSiai(int ano)
{
    static const std::vector<SelecaoLinhaPessoalSiai> t2018 = [] {
        std::vector<SelecaoLinhaPessoalSiai> t = selecoes2020();
        for (SelecaoLinhaPessoalSiai& s : t)
            s.condicaoEmpenho = s.condicaoExercicioAnterior = nullptr;
        return t;
    }();
    return ano <= 2018 ? t2018 : selecoes2020();
}

ValoresLinhaPessoalSiai GerarSIAI_Anexo15_LinhaPessoal(db::Database& banco, const EscopoDespesaPessoal& escopo,
                                                       int codigo, const std::array<QString, 12>& meses,
                                                       const EdicaoAnexo15Siai& edicao)
{
    for (const SelecaoLinhaPessoalSiai& s : *edicao.selecoes)
        if (s.codigo == codigo)
            return linhaDaJanela(CalcularDespesaPessoalJanelas(banco, escopo, false, meses, {computo(s)}).front());
    throw std::invalid_argument("linha de despesa com pessoal sem seleção: " + std::to_string(codigo));
}

LinhasPessoalSiai montarLinhasPessoalSiai(db::Database& banco, const EscopoDespesaPessoal& escopo,
                                          const std::array<QString, 12>& meses, const EdicaoAnexo15Siai& edicao)
{
    const auto& selecoes = *edicao.selecoes;
    std::vector<ComputoJanelaPessoal> computos;
    for (const SelecaoLinhaPessoalSiai& s : selecoes)
        computos.push_back(computo(s));
    const auto janelas = CalcularDespesaPessoalJanelas(banco, escopo, false, meses, computos);

    LinhasPessoalSiai r;
    for (std::size_t i = 0; i < selecoes.size(); ++i)
        r.linhas[selecoes[i].codigo] = linhaDaJanela(janelas[i]);
    // Lines 3 to 5 and 7 to 9 detail 2 and 6: the gross sum takes only the heads.
    ValoresLinhaPessoalSiai bruta{}, naoComputada{}, liquida{};
    for (std::size_t k = 0; k < 14; ++k) {
        for (int c : {2, 6, 10})
            bruta[k] += r.linhas[c][k];
        for (int c : {12, 13, 14, 15})
            naoComputada[k] += r.linhas[c][k];
        liquida[k] = bruta[k] - naoComputada[k];
    }
    r.linhas[1] = bruta;
    r.linhas[11] = naoComputada;
    r.linhas[17] = liquida;
    r.despesaTotal = liquida[12] + liquida[13];
    return r;
}

const EdicaoAnexo15Siai& edicaoAnexo15Siai(int ano)
{
    static const EdicaoAnexo15Siai e2018{2018, &selecoesLinhasPessoalSiai(2018), false},
        e2019{2019, &selecoesLinhasPessoalSiai(2019), false}, e2020{2020, &selecoesLinhasPessoalSiai(2020), true};
    return ano <= 2018 ? e2018 : ano == 2019 ? e2019 : e2020;
}

void escreverAnexo15(const QString& arquivo, const ValoresSiai& v, const EdicaoAnexo15Siai& edicao,
                     const LinhasPessoalSiai& linhas, const ValoresAnexoIII* rcl, Currency limiteMaximo)
{
    // The percentages divide by the adjusted revenue: refuse before the file exists.
    std::vector<std::array<Currency, 2>> tipo2;
    if (edicao.registrosLimites) {
        if (!rcl)
            throw std::logic_error("anexo 15 com limites sem a RCL");
        if (rcl->RCLAjustadaPessoal.isZero())
            throw ErroAnexo(kMsgRclPessoalZero.arg(QStringLiteral("0,00")));
        const LimitesDespesaPessoal l =
            limitesDespesaPessoal(linhas.despesaTotal, rcl->RCLAjustadaPessoal, limiteMaximo);
        tipo2 = {{rcl->ReceitaCorrenteLiquida, {}},
                 {rcl->EmendasIndividuais, {}},
                 {rcl->EmendasBancada, {}},
                 {rcl->RCLAjustadaPessoal, {}},
                 {l.despesaTotal, l.percentualDespesa},
                 {l.maximo, l.percentualMaximo},
                 {l.prudencial, l.percentualPrudencial},
                 {l.alerta, l.percentualAlerta}};
    }

    ArquivoAnexoSiai a(arquivo, molduraSiai2020(QStringLiteral("A15_")), v.cabecalho());
    const ValoresLinhaPessoalSiai zeros{};
    for (int codigo : {2, 3, 4, 5, 6, 7, 8, 9, 10, 12, 13, 14, 15, 16, 1, 11, 17}) {
        const auto it = linhas.linhas.find(codigo);
        const ValoresLinhaPessoalSiai& l = (codigo == 16 || it == linhas.linhas.end()) ? zeros : it->second;
        a.escrever(registroA15Tipo1(), [&](const QString& c) -> ValorFixo {
            if (c == QStringLiteral("LINHA"))
                return codigoLinha(codigo);
            for (int k = 1; k <= 14; ++k)
                if (c == colunaValor(k))
                    return l[std::size_t(k - 1)];
            return {};
        });
    }
    for (std::size_t i = 0; i < tipo2.size(); ++i)
        a.escrever(registroA15Tipo2(), MapaValores{{QStringLiteral("LINHA"), codigoLinha(18 + int(i))},
                                                   {QStringLiteral("VALOR01"), tipo2[i][0]},
                                                   {QStringLiteral("VALOR02"), tipo2[i][1]}});
    a.concluir();
}

namespace {

void gerarAnexo15(db::Database& banco, const ValoresSiai& v, const QString& arquivo, const EdicaoAnexo15Siai& e)
{
    const ContextoAnexo c = v.contextoAnexo(banco);
    const QString inicio = c.parametros.texto(QStringLiteral("AN_INICIO"));
    const std::array<QString, 12> meses = mesesJanelaRCL(inicio);
    // The window the current net revenue prints of this run read.
    sessaoRREO().valores().anexoIII.MesesJanelaRCL = meses;
    const LinhasPessoalSiai linhas = montarLinhasPessoalSiai(banco, {v.unidadeGestora, inicio}, meses, e);
    if (!e.registrosLimites) {
        escreverAnexo15(arquivo, v, e, linhas, nullptr, {});
        return;
    }
    const ResultadoAnexoIII rcl = GerarAnexoIII(banco, c, EdicaoRREO::E2020, inicio);
    escreverAnexo15(arquivo, v, e, linhas, &rcl.valores, limitePessoalMaximo(banco, v.unidadeGestora));
}

} // namespace

void GerarSIAI_Anexo15_DespesaPessoal_2020(db::Database& banco, const ValoresSiai& v, const QString& arquivo)
{
    gerarAnexo15(banco, v, arquivo, edicaoAnexo15Siai(2020));
}

void GerarSIAI_Anexo15_DespesaPessoal_2019(db::Database& banco, const ValoresSiai& v, const QString& arquivo)
{
    gerarAnexo15(banco, v, arquivo, edicaoAnexo15Siai(2019));
}

void GerarSIAI_Anexo15_DespesaPessoal_2018(db::Database& banco, const ValoresSiai& v, const QString& arquivo)
{
    gerarAnexo15(banco, v, arquivo, edicaoAnexo15Siai(2018));
}

// ---------------------------------------------------------------- annex 19

const EdicaoAnexo19Siai& edicaoAnexo19Siai(int ano, const QString& unidadeGestora)
{
    // "01" sums the rows of TIPO 0002, "03" those of 0001, "15" both; rows
    // of other types are written but enter no sum.
    static const std::vector<TotalAnexo19Siai> totais{
        {QStringLiteral("01"), {QStringLiteral("0002")}},
        {QStringLiteral("03"), {QStringLiteral("0001")}},
        {QStringLiteral("15"), {QStringLiteral("0001"), QStringLiteral("0002")}},
    };
    const MolduraAnexoSiai& moldura = molduraSiai2020(QStringLiteral("A19_"));
    static const EdicaoAnexo19Siai executivo{GerarRGF_AnexoV_DisponibilidadeCaixa_Executivo, &registroA19Executivo(),
                                             totais, moldura};
    static const EdicaoAnexo19Siai legislativo{GerarRGF_AnexoV_DisponibilidadeCaixa_Legislativo,
                                               &registroA19Legislativo(), totais, moldura};
    // 2018: one statement for every unit; "01" the linked groups (TIPO
    // 0001), "14" the unlinked (0002), "17" both. Its trailer has the 380
    // blanks of the later editions, one character longer than its records.
    static const EdicaoAnexo19Siai e2018{GerarRGF_AnexoV_DisponibilidadeCaixa_2018,
                                         &registroA19_2018(),
                                         {{QStringLiteral("01"), {QStringLiteral("0001")}},
                                          {QStringLiteral("14"), {QStringLiteral("0002")}},
                                          {QStringLiteral("17"), {QStringLiteral("0001"), QStringLiteral("0002")}}},
                                         moldura};
    if (ano <= 2018)
        return e2018;
    // The court takes the legislative statement from the câmara's code
    // alone ("C..."); every other unit, one whose code begins with "1"
    // included, sends the executive's ten amounts.
    return unidadeGestora.startsWith(u'C') ? legislativo : executivo;
}

std::vector<LinhaCaixaSiai> lerLinhasCaixaSiai(db::Database& banco, const QString& cpf)
{
    db::Query q(banco);
    q.setSql(QStringLiteral(R"(
select TIPO, SIT, VALOR01, VALOR02, VALOR03, VALOR04, VALOR05, VALOR06, VALOR07, VALOR08, VALOR09, VALOR10
  from TBREL_CONTABIL
 where RELATORIO = :relatorio and OPERADOR = :operador
 order by SEQUENCIA)"));
    q.bind(QStringLiteral("relatorio"), kRelatorioAnexoVRGF);
    q.bind(QStringLiteral("operador"), cpf);
    q.open();
    std::vector<LinhaCaixaSiai> r;
    for (; !q.eof(); q.next()) {
        LinhaCaixaSiai l;
        l.tipo = q.field(0).asString().trimmed();
        l.sit = q.field(1).asString();
        for (int i = 0; i < 10; ++i)
            l.valor[std::size_t(i)] = q.field(2 + i).asCurrency();
        r.push_back(std::move(l));
    }
    return r;
}

void escreverAnexo19(const QString& arquivo, const ValoresSiai& v, const EdicaoAnexo19Siai& edicao,
                     const std::vector<LinhaCaixaSiai>& linhas)
{
    ArquivoAnexoSiai a(arquivo, edicao.moldura, v.cabecalho());
    const auto escrever = [&](const QString& sit, const std::array<Currency, 10>& valor) {
        a.escrever(*edicao.registro, [&](const QString& c) -> ValorFixo {
            if (c == QStringLiteral("LINHA"))
                return sit;
            for (int k = 1; k <= 10; ++k)
                if (c == colunaValor(k))
                    return valor[std::size_t(k - 1)];
            return {};
        });
    };
    std::vector<std::array<Currency, 10>> somas(edicao.totais.size());
    for (const LinhaCaixaSiai& l : linhas) {
        for (std::size_t t = 0; t < edicao.totais.size(); ++t)
            if (edicao.totais[t].tipos.contains(l.tipo))
                for (std::size_t k = 0; k < 10; ++k)
                    somas[t][k] += l.valor[k];
        escrever(l.sit, l.valor);
    }
    for (std::size_t t = 0; t < edicao.totais.size(); ++t)
        escrever(edicao.totais[t].linha, somas[t]);
    a.concluir();
}

namespace {

void gerarAnexo19(db::Database& banco, const ValoresSiai& v, const QString& arquivo, int ano)
{
    const ContextoAnexo c = v.contextoAnexo(banco);
    const EdicaoAnexo19Siai& e = edicaoAnexo19Siai(ano, v.unidadeGestora);
    e.construtor(banco, c);
    escreverAnexo19(arquivo, v, e, lerLinhasCaixaSiai(banco, c.cpf));
}

} // namespace

void GerarSIAI_Anexo19_DisponibilidadeCaixa_2020(db::Database& banco, const ValoresSiai& v, const QString& arquivo)
{
    gerarAnexo19(banco, v, arquivo, 2020);
}

void GerarSIAI_Anexo19_DisponibilidadeCaixa_2019(db::Database& banco, const ValoresSiai& v, const QString& arquivo)
{
    gerarAnexo19(banco, v, arquivo, 2019);
}

void GerarSIAI_Anexo19_DisponibilidadeCaixa_2018(db::Database& banco, const ValoresSiai& v, const QString& arquivo)
{
    gerarAnexo19(banco, v, arquivo, 2018);
}

} // namespace tavrin
